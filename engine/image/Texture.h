#pragma once
// Pixels in memory (RGBA, 8 bits a channel, rows top to bottom). The renderer uploads a texture
// when it first draws it and again whenever its version changes.
//
// A texture read from a file can keep a source instead: its pixels are read when something
// first asks for them, and may be let go again once a renderer holds its own copy, or when
// nothing shows the picture any more.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
public:
    // Reads the pixels again: Width() * Height() * 4 bytes, or empty when the source fails.
    using Source = std::function<std::vector<uint8_t>()>;

    Texture(int width, int height, std::string name = {});
    // Of a known size, its pixels read from `source` when first needed, or starting clear in
    // memory (for a texture that is drawn into before it is first drawn).
    enum class Initial { Unread, Clear };
    static std::shared_ptr<Texture> FromSource(int width, int height, std::string name,
                                               Source source, Initial initial = Initial::Unread);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // The height that texture coordinates are given in: Height(), or more for a texture that
    // grows downward (a glyph page) and whose texels keep their coordinates as it grows. A
    // renderer scales v by UVHeight() / Height(), a power of two there, so exactly.
    int UVHeight() const { return _uvHeight > 0 ? _uvHeight : _height; }
    void SetUVHeight(int height) { _uvHeight = height; }
    const std::string& Name() const { return _name; }
    // RGBA bytes, Width() * Height() * 4 (read from the source first when they were let go).
    const std::vector<uint8_t>& Pixels() const {
        if (!_resident) Read();
        return _pixels;
    }
    // Changes made here are lost when the pixels are let go and read again from the source.
    std::vector<uint8_t>& MutablePixels() {
        if (!_resident) Read();
        ++_version;
        ++_generation;
        return _pixels;
    }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Bumped by every change of the texels.
    uint64_t Version() const { return _version; }
    // Replaces the content; bumps the version. The texture keeps these pixels from now on.
    void Assign(int width, int height, std::vector<uint8_t> rgba);

    // A block of pixels written at (x, y). While the pixels are let go it is kept for the
    // renderers, which write it into their copy; the source must give it too when read again.
    struct Patch {
        int X = 0, Y = 0, Width = 0, Height = 0;
        std::vector<uint8_t> Rgba;
    };
    void Write(int x, int y, int width, int height, const uint8_t* rgba);
    // Clear rows added at the bottom, up to `height`: the texels above keep their places and
    // their coordinates in UVHeight(), so what was drawn from them stands (no new generation).
    // The source must give the taller picture from now on.
    void GrowHeight(int height);
    // The blocks written since the pixels were let go at version PatchBase().
    const std::vector<Patch>& Patches() const { return _patches; }
    uint64_t PatchBase() const { return _patchBase; }

    bool HasSource() const { return static_cast<bool>(_source); }
    // Whether the pixels are in memory now; a texture without a source always holds them.
    bool Resident() const { return _resident; }
    // Being decoded ahead on another thread (DecodeAhead): resident at its first use.
    bool Decoding() const { return _decoding.valid(); }
    // Lets the pixels go when the source can give them again (a renderer that has uploaded
    // them calls this); nothing happens to a texture without a source.
    void ReleasePixels();
    // The picture is not shown any more: the pixels go, and renderers let their copies go too
    // (Generation() changes). Drawn again, it is read again.
    void Unload();
    // Decodes the pixels ahead of their first drawing (a board being dealt) when something draws
    // and no renderer holds a copy of them yet; with nothing drawing (a headless run) or a copy
    // already drawn, nothing happens. A source that may run on another thread is decoded there
    // (where the platform has threads): the first use of the pixels takes them, waiting for the
    // decoding if it has not finished, so several pictures decode side by side and the frame's
    // own thread does not spend its time on them.
    void DecodeAhead();
    // The source reads only its own file and touches nothing shared (a picture file; not a glyph
    // page, whose source renders through the fonts): it may run on another thread.
    void SetSourceRunsAnywhere(bool anywhere) { _sourceRunsAnywhere = anywhere; }
    // Whether the platform runs threads (the web page does not): set at its start; without
    // them every picture decodes on the frame's own thread.
    static void SetThreadsAllowed(bool allowed) { _threads = allowed; }
    // Held by each renderer for as long as it draws: while there is none, DecodeAhead does nothing.
    class RendererPresence {
    public:
        RendererPresence() { ++_renderers; }
        ~RendererPresence() { --_renderers; }
        RendererPresence(const RendererPresence&) = delete;
        RendererPresence& operator=(const RendererPresence&) = delete;
    };

    // Counted by each live image that shows the picture. When the last of them is hidden or
    // destroyed (not when it only shows another picture, as a card turned face down does), the
    // picture is no longer shown: a renderer lets go of its copy after a while (Unload).
    void AddViewer();
    enum class ViewerGone { Hidden, ShowsAnother };
    void RemoveViewer(ViewerGone how);
    // No image shows the picture since the last one was hidden.
    bool Hidden() const { return _viewers == 0 && _hidden; }

    // Bumped when texels that may already be on screen change, or the picture is unloaded; not
    // by Write, whose blocks go where nothing has been drawn from yet (a glyph placed in a free
    // part of an atlas page): the texture is uploaded again, but what was drawn from it stands.
    uint64_t Generation() const { return _generation; }

    // How many times pictures were read from their sources so far (decoding buffers freed).
    static uint64_t SourceReads() { return _sourceReads; }

    // A shared 4x4 opaque white texture for untextured graphics.
    static const std::shared_ptr<Texture>& White();

private:
    void Read() const;

    int _width;
    int _height;
    int _uvHeight = 0;
    std::string _name;
    mutable std::vector<uint8_t> _pixels;
    mutable bool _resident = true;
    Source _source;
    mutable std::vector<Patch> _patches;
    mutable uint64_t _patchBase = 0;
    uint64_t _version = 1;
    uint64_t _generation = 0;
    // A renderer has taken a copy of the pixels since they were last loaded or unloaded.
    bool _copied = false;
    int _viewers = 0;
    bool _hidden = false;
    bool _sourceRunsAnywhere = false;
    // The source running on another thread for DecodeAhead, until the pixels are first used.
    mutable std::future<std::vector<uint8_t>> _decoding;
    static inline int _renderers = 0;
    static inline uint64_t _sourceReads = 0;
    static inline bool _threads = true;
};

}  // namespace engine
