/*
 * Works out the whole deal in memory and touches no scene object. Deal builds a deck of picture
 * indices, shuffles it and draws from it at random onto the grid, while CardSide and PlacePosition
 * turn the board's width and layout into a card size and place centres.
 * GameController::PrepareGameboard makes the cards from the result.
 */
#include "gameplay/BoardDeal.h"

#include "engine/core/Log.h"
#include "engine/random/Random.h"

float BoardDeal::CardSide(float boardWidth, int space, int columns) {
    if (columns <= 0) return 0;
    const float w = RoundHalfEven(boardWidth);
    // One space goes to the edge and one to each column: width 1000, space 10 and 4 columns give
    // (1000 - 10 - 40) / 4 = 237.5, so 237.
    return std::floor((w - space - columns * static_cast<float>(space)) / columns);
}

engine::Vector2 BoardDeal::PlacePosition(int column, int row, float columns, float rows,
                                         float pitch) {
    return {(column + 0.5f - columns / 2) * pitch, (row + 0.5f - rows / 2) * pitch};
}

BoardDeal::Result BoardDeal::Deal(const Input& in, const std::vector<std::string>& pictureNames) {
    Result r;
    // The pictures in play: the set in its order below the shuffling stage, a shuffled copy
    // from it on.
    std::vector<int> source(static_cast<size_t>(std::max(0, in.PictureCount)));
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<int>(i);
    if (in.CurrentStage >= SHUFFLED_PICTURES_FROM_STAGE) source = ShuffledCopy(source);

    r.CardsAmount = in.CardsForMatch * in.CardMatches;
    if (source.empty()) {
        if (r.CardsAmount > 0)
            engine::Log::Error("Board: the picture set is empty; no cards dealt");
    } else {
        // Pictures enter in whole groups, and the index wraps when they run out: 3 pictures for 4
        // matches put picture 0 in twice.
        for (size_t i = 0; static_cast<int>(r.Deck.size()) < r.CardsAmount;
             i = (i + 1) % source.size()) {
            for (int copy = 0; copy < in.CardsForMatch; ++copy) r.Deck.push_back(source[i]);
            // Two negative inputs give a positive CardsAmount but no copies, so without this the
            // loop would never end.
            if (in.CardsForMatch <= 0) break;
        }
    }
    std::vector<int> pile = ShuffledCopy(r.Deck);

    const int columns = static_cast<int>(in.CardLayout.x);
    const int rows = static_cast<int>(in.CardLayout.y);
    const float h = CardSide(in.BoardWidth, in.SpaceBetweenCards, columns);
    r.CardWidthHeight = h;
    const float pitch = h + in.SpaceBetweenCards;
    int k = 0;
    for (int c = 0; c < columns; ++c) {
        for (int row = 0; row < rows; ++row) {
            ++k;
            Dealt d;
            d.Place = std::make_shared<MatrixBoardPlace>();
            d.Place->MIndex = {static_cast<float>(c), static_cast<float>(row)};
            // Places beyond the card count become empty ones, in column order: 8 cards on 3 x 3
            // leave only (2, 2) empty.
            if (k > r.CardsAmount || pile.empty()) {
                d.Place->Disabled = true;
            } else {
                const int i = engine::Random::Shared().Range(0, static_cast<int>(pile.size()));
                d.Picture = pile[static_cast<size_t>(i)];
                pile.erase(pile.begin() + i);
                if (d.Picture < static_cast<int>(pictureNames.size()))
                    d.Place->SpriteName = pictureNames[static_cast<size_t>(d.Picture)];
            }
            d.Place->MTransform = PlacePosition(c, row, in.CardLayout.x, in.CardLayout.y, pitch);
            r.Places.push_back(std::move(d));
        }
    }
    return r;
}
