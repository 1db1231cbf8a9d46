/*
 * Gives the rating's short label for text output; Unspecified and values outside the enum both end
 * at "unspecified".
 */
#include "services/ads/AdsTypes.h"

namespace ads {

const char* ToString(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::G: return "G";
        case MaxAdContentRating::PG: return "PG";
        case MaxAdContentRating::T: return "T";
        case MaxAdContentRating::MA: return "MA";
        case MaxAdContentRating::Unspecified: break;
    }
    return "unspecified";
}

}  // namespace ads
