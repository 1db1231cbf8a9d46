#pragma once
// The arithmetic of dealing a board: which pictures are in play, the deck, the card size from
// the board's width, the centred grid of places and the random deal onto them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/random/Random.h"
#include "gameplay/MatrixBoardPlace.h"

// A uniformly random reordering: every element gets a fresh 128-bit key and the copy is sorted
// by the keys. The input is left as it was.
template <typename T>
std::vector<T> ShuffledCopy(const std::vector<T>& items) {
    std::vector<std::pair<engine::Key128, size_t>> keyed;
    keyed.reserve(items.size());
    engine::Random& random = engine::Random::Shared();
    for (size_t i = 0; i < items.size(); ++i) keyed.push_back({random.NewKey(), i});
    std::sort(keyed.begin(), keyed.end());
    std::vector<T> out;
    out.reserve(items.size());
    for (const auto& k : keyed) out.push_back(items[k.second]);
    return out;
}

// Nearest integer, halves to the even neighbour.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }

class BoardDeal {
public:
    static constexpr int SHUFFLED_PICTURES_FROM_STAGE = 7;

    struct Input {
        int PictureCount = 0;  // size of the picture set
        int CurrentStage = 0;
        int CardMatches = 2;         // distinct pictures on the board
        int CardsForMatch = 2;       // copies of each picture
        engine::Vector2 CardLayout;  // (columns, rows)
        float BoardWidth = 0;
        int SpaceBetweenCards = 10;
    };

    struct Dealt {
        BoardPlaceRef Place;
        int Picture = -1;  // index into the picture set; -1 on an empty place
    };

    struct Result {
        int CardsAmount = 0;
        float CardWidthHeight = 0;
        std::vector<int> Deck;      // the deck before dealing, as picture indices
        std::vector<Dealt> Places;  // column by column, row 0 first
    };

    // Card side from the board's width only: floor((W - S - C * S) / C), W rounded half-even.
    static float CardSide(float boardWidth, int space, int columns);
    // Position of place (c, r) on a grid of C x R with pitch p, centred on the origin.
    static engine::Vector2 PlacePosition(int column, int row, float columns, float rows,
                                         float pitch);
    // Deals a board; `pictureNames` gives each picture its SpriteName.
    static Result Deal(const Input& in, const std::vector<std::string>& pictureNames);
};
