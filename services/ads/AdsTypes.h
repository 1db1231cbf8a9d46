#pragma once
// The plain values an ads SDK works with: requests, errors, rewards, sizes, positions and the
// request configuration that every ad request of the app carries.

#include <string>

namespace ads {

// One load request. The game sends plain requests: no keywords, no extras; without the
// player's consent it asks for ads that are not personalised.
struct AdRequest {
    bool NonPersonalized = false;
};

// Why a load or a show failed.
struct AdError {
    int Code = 0;
    std::string Message;
};

// What a rewarded ad grants when watched to the end.
struct Reward {
    std::string Type;
    double Amount = 0;
};

// Handed to the initialisation callback; the game does not look inside.
struct InitializationStatus {
    bool Ready = false;
};

// The standard banner: a full-width strip in the banner area at the bottom of the screen.
enum class AdSize { Banner };

enum class AdPosition { Top, Bottom };

enum class TagForChildDirectedTreatment { Unspecified, False, True };

// General audiences, parental guidance, teens, mature.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

// Settings every request of the app carries.
struct RequestConfiguration {
    TagForChildDirectedTreatment TagForChildDirected = TagForChildDirectedTreatment::Unspecified;
    MaxAdContentRating MaxRating = MaxAdContentRating::Unspecified;
    bool operator==(const RequestConfiguration&) const = default;
};

const char* ToString(MaxAdContentRating rating);

}  // namespace ads
