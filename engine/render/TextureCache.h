#pragma once
// The renderer's copies of pictures: one SDL texture per engine texture, uploaded again when its
// pixels change (only the blocks written since, for a glyph page), and the stretched copies of
// pictures drawn at another size than their own. A picture no image shows any more keeps its
// copy while the copies of hidden pictures fit their allowance, so a panel shown again does not
// decode its pictures again; past the allowance the longest hidden go first, and whatever has not
// shown for a long while goes in any case.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/image/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    // A picture copied at another size than its own is stretched by SDL into a scratch image of
    // the target size on every copy (an allocation, the stretch, then the blend). The stretched
    // image is kept here instead and copied as it is, which blends the same pixels: the sky over
    // the whole screen and the cards' pictures are drawn at the same size frame after frame. A
    // copy is made once the same size is asked for in the frames that follow for some
    // milliseconds, so that the sizes a picture passes through while it grows, shrinks or turns
    // are not kept. Entries not used for a while, or of a texture that changed or went, go.
    struct Tinted {
        // The opaque middle of a kept copy, already multiplied by one tint: SDL blends an opaque
        // tinted texel to the tinted texel itself, so it is copied without blending.
        uint32_t Rgb = 0;
        SDL_Texture* Handle = nullptr;  // none until the tint is seen a second time
        uint64_t LastUsed = 0;
    };
    struct Stretched {
        std::weak_ptr<Texture> Source;
        SDL_Texture* Handle = nullptr;
        uint64_t Version = 0;
        uint64_t LastUsed = 0;      // the frame count when it was last copied
        uint64_t FirstAsked = 0;    // the frame it was first asked for, while not kept yet
        uint64_t FirstAskedMs = 0;  // and when (SDL's milliseconds)
        bool Opaque = false;        // every stretched texel has full alpha
        // The biggest band of rows around the middle, and the columns in it, where every
        // stretched texel has full alpha (empty when there is none worth it).
        int MiddleX = 0, MiddleY = 0, MiddleW = 0, MiddleH = 0;
        int Width = 0, Height = 0;  // of the stretched copy
        int Src[4] = {};            // the texels it is stretched from: x, y, w, h
        std::vector<Tinted> Tints;
        // A picture whose every row is one opaque colour (the sky's gradient) is kept as those
        // colours, RGBA, and filled row run by row run: a few kilobytes instead of the screen.
        std::vector<uint32_t> Rows;
        bool Kept() const { return Handle || !Rows.empty(); }
    };

    // `software`: SDL's software renderer, whose copies can be read back (stretched copies are
    // made from them, a growing glyph page keeps its rows).
    TextureCache(SDL_Renderer* renderer, bool software);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A new frame: the copies of textures that went or changed generation go.
    void BeginFrame();
    uint64_t Frame() const { return _frames; }
    // The SDL copy of a texture, created or brought up to date; nullptr when it cannot be made.
    // Counts an upload in `uploads` when pixels went up.
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture, int& uploads);
    // A graphic drawn in this frame shows the texture.
    void MarkShown(const Texture* texture);
    // Lets go of the pictures no image shows any more, by the policy above.
    void LetGoOfHidden();

    // The texels `src` (x, y, w, h) of `source` stretched to w x h, once that size is steady;
    // nullptr while it is not, or when it cannot be made.
    Stretched* StretchedCopy(const Texture* source, const int src[4], int w, int h);
    // The kept rows of one colour of those texels stretched to w x h, if there are any.
    Stretched* KeptRows(const Texture* source, const int src[4], int w, int h);
    // The opaque middle of a kept copy tinted by `rgb`; nullptr the first time a tint is seen.
    SDL_Texture* TintedMiddle(Stretched& stretched, uint32_t rgb);

    int Count() const { return static_cast<int>(_textures.size()); }
    int StretchedCount() const;
    // Counts the copies of pictures (whole or stretched) let go so far.
    uint64_t CopiesLetGo() const { return _copiesLetGo; }
    // Bytes held by the copies of pictures no image shows now.
    uint64_t HiddenBytes() const;

    // How long a stretched size must be drawn before it is kept (30 ms; tests use 0).
    void SetSteadyMilliseconds(uint64_t ms) { _steadyMs = ms; }
    // How long a hidden picture keeps its copies when the hidden ones do not fit the allowance
    // (1 s, so a quick way back does not decode it again).
    void SetLetGoMilliseconds(uint64_t ms) { _letGoMs = ms; }
    // How long a hidden picture keeps its copies at most, within the allowance (2 minutes).
    void SetKeepHiddenMilliseconds(uint64_t ms) { _keepHiddenMs = ms; }
    // The bytes of copies hidden pictures may hold (512 KiB: a few panels' icons and the trophy).
    void SetHiddenAllowance(uint64_t bytes) { _hiddenAllowance = bytes; }

private:
    struct Cached {
        std::weak_ptr<Texture> Source;
        SDL_Texture* Handle = nullptr;
        uint64_t Version = 0;
        uint64_t Generation = 0;
        int Width = 0, Height = 0;
        uint64_t HiddenSinceMs = 0;  // when no image was seen showing it any more, or 0
        uint64_t ShownFrame = 0;     // the last frame a graphic drawn showed it
    };
    struct Key {
        const Texture* Source;
        int SrcX, SrcY, SrcW, SrcH, W, H;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // The texels of a texture for a stretch, as an SDL image: SDL's own copy of them where it
    // has one that can be read, else the texture's pixels (read again from the picture's source
    // if they were let go, and let go again after).
    class SourceTexels {
    public:
        SourceTexels(TextureCache& cache, const std::shared_ptr<Texture>& texture);
        ~SourceTexels();
        SourceTexels(const SourceTexels&) = delete;
        SourceTexels& operator=(const SourceTexels&) = delete;
        SDL_Surface* Surface() const { return _surface; }

    private:
        std::shared_ptr<Texture> _texture;
        SDL_Surface* _surface = nullptr;
        SDL_Texture* _locked = nullptr;
        bool _readHere = false;
    };

    // A copy made taller for a texture that grew, its rows kept; left as it was when that
    // cannot be done (the copy is then made again).
    void Regrow(Cached& c, Texture& texture);
    bool MakeStretched(Stretched& s, const std::shared_ptr<Texture>& texture, const int src[4],
                       int w, int h);
    static void DestroyKept(Stretched& stretched);
    static void FindMiddle(const SDL_Surface* image, Stretched& kept);
    static uint64_t BytesOf(const Cached& c) { return uint64_t(c.Width) * uint64_t(c.Height) * 4; }
    void Release(const std::vector<const Texture*>& letGo);

    SDL_Renderer* _renderer;
    bool _software;
    std::unordered_map<const Texture*, Cached> _textures;
    std::unordered_map<Key, Stretched, KeyHash> _stretched;
    uint64_t _frames = 0;
    uint64_t _copiesLetGo = 0;
    uint64_t _steadyMs = 30;
    uint64_t _letGoMs = 1000;
    uint64_t _keepHiddenMs = 120'000;
    uint64_t _hiddenAllowance = 512u << 10;
};

}  // namespace engine
