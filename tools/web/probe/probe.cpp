// Links every web library and uses each once, then writes what it saw into the page:
// a line per check and a last line "probe: ok" or "probe: FAILED".
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/putil.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <string>

namespace {

// Set by the first failed check and never cleared, so main can give the verdict at the end.
bool failed = false;

// Writes the line both to standard output and to the page. The script gets only the address of the
// text, which UTF8ToString decodes while the string is still alive. Setting textContent shows the
// line as it is, with no markup read from it.
void Report(bool ok, const std::string& line) {
    if (!ok) failed = true;
    std::string text = std::string(ok ? "ok   " : "FAIL ") + line;
    std::printf("probe: %s\n", text.c_str());
    EM_ASM(
        {
            var p = document.createElement('pre');
            p.className = 'probe';
            p.textContent = UTF8ToString($0);
            document.body.appendChild(p);
        },
        text.c_str());
}

// Needs a successful TTF_Init, which main sees to. The size limits are loose, as they only have to
// show that real glyphs were drawn.
void CheckText() {
    TTF_Font* font = TTF_OpenFont("/probe/font.ttf", 24);
    if (!font) return Report(false, std::string("TTF_OpenFont: ") + TTF_GetError());
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Ghost Pairs", SDL_Color{255, 255, 255, 255});
    if (!s) {
        TTF_CloseFont(font);
        return Report(false, std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
    }
    Report(s->w > 60 && s->h > 20,
           "ttf: \"Ghost Pairs\" at 24 px is " + std::to_string(s->w) + "x" + std::to_string(s->h));
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
}

// Loads a picture and checks its size and first pixel. An SVG takes the same path, so its expected
// size is that of the rendered picture.
void CheckImage(const char* path, int w, int h) {
    SDL_Surface* s = IMG_Load(path);
    if (!s) return Report(false, std::string("IMG_Load ") + path + ": " + IMG_GetError());
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // RGBA32 puts the bytes in the order r, g, b, a on every platform. If the conversion fails the
    // four values stay 0 and the check on red fails.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba) {
        const Uint8* px = static_cast<const Uint8*>(rgba->pixels);
        r = px[0], g = px[1], b = px[2], a = px[3];
        SDL_FreeSurface(rgba);
    }
    // Both pictures are red at their top left corner.
    Report(s->w == w && s->h == h && r > 200 && g < 50 && b < 50 && a > 200,
           std::string("image: ") + path + " is " + std::to_string(s->w) + "x" +
               std::to_string(s->h) + ", top left rgba " + std::to_string(r) + "," +
               std::to_string(g) + "," + std::to_string(b) + "," + std::to_string(a));
    SDL_FreeSurface(s);
}

void CheckSound() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
        return Report(false, std::string("Mix_OpenAudio: ") + Mix_GetError());
    Mix_Chunk* chunk = Mix_LoadWAV("/probe/tone.wav");
    if (!chunk) return Report(false, std::string("Mix_LoadWAV: ") + Mix_GetError());
    // alen is the length after conversion to the opened output format, not the size of the file.
    Report(chunk->alen > 0, "mixer: tone.wav is " + std::to_string(chunk->alen) + " bytes decoded");
    Mix_FreeChunk(chunk);
}

void CheckIcu() {
    std::string upper;
    // The one letter ß becomes two, so six letters turn into seven; mapping letter by letter could
    // not do this.
    icu::UnicodeString::fromUTF8("straße").toUpper(icu::Locale("de")).toUTF8String(upper);
    Report(upper == "STRASSE", "icu: \"straße\" upper-cased in de is \"" + upper + "\"");

    UErrorCode status = U_ZERO_ERROR;
    icu::BreakIterator* it = icu::BreakIterator::createLineInstance(icu::Locale("ja"), status);
    // U_FAILURE lets ICU's warnings pass, such as one for falling back to default data, and stops
    // only on real errors.
    if (U_FAILURE(status) || !it)
        return Report(false, std::string("icu: createLineInstance(ja): ") + u_errorName(status));
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8("今日はいい天気ですね。散歩に行きましょう。");
    // The iterator works on this text without owning it, so text has to outlive it.
    it->setText(text);
    std::string cut;
    int32_t from = it->first(), pieces = 0;
    // Each pair of neighbouring boundaries encloses one piece: boundaries 0, 2 and 3 would give 0
    // to 2 and 2 to 3. The count is still 0 for the first piece, so no bar goes before it.
    for (int32_t to = it->next(); to != icu::BreakIterator::DONE; from = to, to = it->next()) {
        std::string piece;
        text.tempSubStringBetween(from, to).toUTF8String(piece);
        cut += (pieces++ ? "|" : "") + piece;
    }
    delete it;
    // Japanese breaks between most characters, never before 。 or small kana.
    Report(pieces > 10 && cut.find("|。") == std::string::npos,
           "icu: ja line breaks " + std::to_string(pieces) + " pieces: " + cut);
}

}  // namespace

// A failed check does not stop the later ones, so one run shows the state of all the libraries.
// The data folder is set first because ICU looks there when it loads its break rules.
int main() {
    u_setDataDirectory("/probe/icu");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        Report(false, std::string("SDL_Init: ") + SDL_GetError());
    } else {
        SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 320, 200, 0);
        Report(window != nullptr, std::string("sdl: window ") + (window ? "made" : SDL_GetError()));
    }
    if (TTF_Init() != 0) Report(false, std::string("TTF_Init: ") + TTF_GetError());
    else CheckText();
    // IMG_Init returns the formats that are ready, not 0 for success, so the PNG bit is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Report(false, std::string("IMG_Init: ") + IMG_GetError());
    CheckImage("/probe/red.png", 4, 3);
    CheckImage("/probe/red.svg", 40, 30);
    CheckSound();
    CheckIcu();
    // Comes last, when every check has had its chance to set the flag.
    Report(!failed, failed ? "probe: FAILED" : "probe: ok");
    return 0;
}
