/*
 * Lays out a label's text in whole pixels and turns it into a mesh. LayOut runs Prepare, which
 * gives each unit a face, pixel size and advance, and then Break, which splits the units into
 * measured lines; Choose repeats this over several sizes when best fit is on. Build places the
 * chosen lines in the rect and emits vertices, with one run per stretch of triangles that share a
 * texture. Fit makes the same choices as Build but only reports how the text sits, while Measure
 * lays out at the plain font size.
 */
#include "engine/text/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaks.h"
#include "engine/text/RichText.h"

namespace engine {
namespace {

// Bold is bit 1 and italic bit 2. Tags can add a style to the label's own but not take it away,
// and the result indexes the four-entry face table in Prepare.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    const int bits = static_cast<int>(base) | (bold ? 1 : 0) | (italic ? 2 : 0);
    return static_cast<FontStyle>(bits);
}

bool IsSpace(char32_t cp) { return cp == U' ' || cp == 0x3000 || cp == U'\t'; }

// The text read into units with the face, pixel size and advance of each.
struct Prepared {
    // The vectors run in parallel: entry i of each describes unit i.
    std::vector<TextUnit> Units;
    std::vector<int> Primary;  // the label's face in the unit's style
    std::vector<int> Face;     // the face that draws it (after fallback)
    std::vector<int> Pixels;
    std::vector<int> Advance;
    // Filled in by LayOut after Prepare and read by Break, so it has to be set between the two.
    std::string_view Language;
};

struct Line {
    // Units from First up to but not including End. Lines follow one another without gaps, so End
    // takes in the line break and trailing blanks, although Width leaves them out.
    size_t First = 0, End = 0;
    int Width = 0;
    int Ascent = 0, Descent = 0, Skip = 0;
};

struct Layout {
    std::vector<Line> Lines;
    int MaxWidth = 0;
    // Lines that end inside a word because the word is wider than the line.
    int CutWords = 0;
};

Prepared Prepare(std::string_view text, const TextSettings& s, int size) {
    FontLibrary& lib = FontLibrary::Instance();
    Prepared p;
    p.Units = RichText::Parse(text, static_cast<float>(size), s.RichText);
    const size_t n = p.Units.size();
    p.Primary.resize(n);
    p.Face.resize(n);
    p.Pixels.resize(n);
    p.Advance.resize(n);
    // -2 marks a style not looked up yet, so that the font library is not asked again for every
    // unit.
    int faces[4] = {-2, -2, -2, -2};
    for (size_t i = 0; i < n; ++i) {
        const TextUnit& u = p.Units[i];
        const int style = static_cast<int>(Combine(s.Style, u.Bold, u.Italic));
        if (faces[style] == -2) faces[style] = lib.FaceFor(s.Font, static_cast<FontStyle>(style));
        p.Primary[i] = faces[style];
        // A size of 14 at scale 1.5 gives 21 pixels. The lower bound keeps a size tag of 0 from
        // asking for a face at zero pixels.
        p.Pixels[i] = std::max(1, static_cast<int>(std::lround(u.Size * s.PixelScale)));
        p.Face[i] = p.Primary[i];
        // Markup and trailing halves match neither branch and keep the advance of 0 from the
        // resize, so they take no room on a line.
        if (u.Type == TextUnit::Kind::Glyph) {
            if (u.Codepoint == U'\t') {
                // A tab is a fixed four blanks wide, wherever on the line it stands.
                p.Advance[i] = 4 * lib.Advance(p.Primary[i], p.Pixels[i], U' ');
            } else if (!FontLibrary::IsInvisible(u.Codepoint)) {
                // A negative face means that none was found: the character gets no width, and
                // Build draws nothing for it.
                p.Face[i] = lib.ResolveFace(p.Primary[i], u.Codepoint);
                p.Advance[i] =
                    p.Face[i] >= 0 ? lib.Advance(p.Face[i], p.Pixels[i], u.Codepoint) : 0;
            }
        } else if (u.Type == TextUnit::Kind::Quad) {
            p.Advance[i] = static_cast<int>(std::lround(p.Pixels[i] * u.QuadWidth));
        }
    }
    return p;
}

void Measure(const Prepared& p, size_t first, size_t end, int basePixels, int basePrimary,
             Line& line) {
    FontLibrary& lib = FontLibrary::Instance();
    line.First = first;
    line.End = end;
    // Width without trailing blanks and the line break.
    size_t last = end;
    // Steps back over markup and trailing halves as well, so a blank in front of a closing tag is
    // still trimmed. Otherwise centred and right-aligned lines would shift by the blank's width.
    while (last > first) {
        const TextUnit& u = p.Units[last - 1];
        if (u.Type == TextUnit::Kind::Glyph &&
            (IsSpace(u.Codepoint) || u.Codepoint == U'\n' || u.Codepoint == U'\r'))
            --last;
        else if (u.Type == TextUnit::Kind::Markup || u.Type == TextUnit::Kind::Trail) --last;
        else break;
    }
    line.Width = 0;
    for (size_t i = first; i < last; ++i) line.Width += p.Advance[i];
    line.Ascent = line.Descent = line.Skip = 0;
    bool any = false;
    for (size_t i = first; i < end; ++i) {
        const TextUnit& u = p.Units[i];
        if (u.Type != TextUnit::Kind::Glyph && u.Type != TextUnit::Kind::Quad) continue;
        if (u.Type == TextUnit::Kind::Glyph && u.Codepoint == U'\n') continue;
        // Takes the metrics of the label's face in this style, not of the fallback face that draws
        // the character, so one foreign character does not change the line height.
        const FaceMetrics m = lib.Metrics(p.Primary[i], p.Pixels[i]);
        line.Ascent = std::max(line.Ascent, m.Ascent);
        line.Descent = std::max(line.Descent, m.Descent);
        line.Skip = std::max(line.Skip, m.LineSkip);
        any = true;
    }
    // An empty line, or one with nothing but markup, still needs a height, and takes the label's
    // own face and size.
    if (!any) {
        const FaceMetrics m = lib.Metrics(basePrimary, basePixels);
        line.Ascent = m.Ascent;
        line.Descent = m.Descent;
        line.Skip = m.LineSkip;
    }
}

Layout Break(const Prepared& p, bool wrap, int width, int basePixels, int basePrimary) {
    Layout out;
    const size_t n = p.Units.size();
    // Where lines may begin, by the language's rules: asked for only once a line overflows, so
    // a label that fits on its lines pays nothing for them.
    std::vector<uint8_t> breakBefore;
    bool rulesRead = false;
    size_t start = 0;
    size_t lastBreak = 0;  // the last unit after `start` that a line may begin at (0: none yet)
    int x = 0;
    // Closes the line in front of `end` and starts the next one there. Resetting lastBreak to 0
    // means "none", as 0 is never greater than `start`.
    auto endLine = [&](size_t end) {
        Line line;
        Measure(p, start, end, basePixels, basePrimary, line);
        out.MaxWidth = std::max(out.MaxWidth, line.Width);
        out.Lines.push_back(line);
        start = end;
        lastBreak = 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const TextUnit& u = p.Units[i];
        const bool glyph = u.Type == TextUnit::Kind::Glyph;
        if (glyph && u.Codepoint == U'\n') {
            endLine(i + 1);
            x = 0;
            continue;
        }
        if (rulesRead && i > start && breakBefore[i]) lastBreak = i;
        const int adv = p.Advance[i];
        const bool space = glyph && IsSpace(u.Codepoint);
        // Blanks do not trigger a wrap; they hang past the edge and are trimmed from the width.
        // Requiring i > start leaves at least one unit on each line, so even a width of 0 makes
        // progress.
        if (wrap && adv > 0 && !space && x + adv > width && i > start) {
            if (!rulesRead) {
                breakBefore = LineBreaks::Opportunities(p.Units, p.Language);
                rulesRead = true;
                // The rules were not known while this line was filled, so its earlier units are
                // checked now. Lines already closed ended at a line break and do not need them.
                for (size_t k = start + 1; k <= i; ++k) {
                    if (breakBefore[k]) lastBreak = k;
                }
            }
            // At the last place the language's rules allow; a word longer than the line is cut.
            const size_t at = lastBreak > start ? lastBreak : i;
            // With letters 10 wide and a width of 25, "abcdef" is cut before c and before e, which
            // counts 2.
            if (at == i && !breakBefore[i]) ++out.CutWords;
            endLine(at);
            x = 0;
            // Units between the break and i have moved down, so their width is counted again. With
            // characters 10 wide and a width of 120, "aaaa bbbb cccc" overflows at the third c;
            // the line ends before the first c, and x restarts at 20 for the two c's carried over.
            for (size_t k = at; k < i; ++k) {
                x += p.Advance[k];
                if (k > at && breakBefore[k]) lastBreak = k;
            }
            if (i > at && breakBefore[i]) lastBreak = i;
        }
        x += adv;
    }
    // Empty text still gives one line, so it has a height. A line break at the very end does not
    // open another line.
    if (start < n || out.Lines.empty()) endLine(n);
    return out;
}

// Height of the first `count` lines, from the first line's top to the last one's bottom.
int Height(const Layout& l, size_t count, float spacing) {
    if (count == 0) return 0;
    float h = static_cast<float>(l.Lines[0].Ascent);
    // Spacing stretches the steps between baselines only. Three lines with ascent 12, skip 18,
    // descent 4 and spacing 1 are 12 + 18 + 18 + 4 = 52 high.
    for (size_t i = 1; i < count; ++i) h += l.Lines[i].Skip * spacing;
    return static_cast<int>(std::lround(h)) + l.Lines[count - 1].Descent;
}

struct Attempt {
    Prepared P;
    Layout L;
    int Size = 0;
    int BasePixels = 0;
};

Attempt LayOut(std::string_view text, const TextSettings& s, int size, bool wrap, int width) {
    Attempt a;
    a.Size = size;
    a.P = Prepare(text, s, size);
    a.P.Language = s.Language;
    a.BasePixels = std::max(1, static_cast<int>(std::lround(size * s.PixelScale)));
    // The face of the label's own style without tags; Break passes it on to Measure for lines that
    // have no character to measure.
    const int basePrimary = FontLibrary::Instance().FaceFor(s.Font, s.Style);
    a.L = Break(a.P, wrap, width, a.BasePixels, basePrimary);
    return a;
}

// The layout a label shows: in its font size, or with best fit the largest size in the range
// at which the text fits (the smallest when none does).
Attempt Choose(std::string_view text, const TextSettings& s, bool wrap, int width, int height) {
    // An empty or non-positive size range switches best fit off and uses FontSize.
    if (!(s.BestFit && s.MaxSize >= s.MinSize && s.MinSize > 0))
        return LayOut(text, s, s.FontSize, wrap, width);
    int lo = s.MinSize, hi = s.MaxSize;
    Attempt a = LayOut(text, s, lo, wrap, width);
    // Binary search in which `a` is the layout at size `lo` on every pass. In 10 to 20 with 14 the
    // largest fit, it tries 15, 12, 13 and 14. It relies on larger sizes not fitting once a
    // smaller one fails.
    while (lo < hi) {
        // Rounds up: with lo 10 and hi 11, rounding down would try 10 again and never end.
        const int mid = (lo + hi + 1) / 2;
        Attempt t = LayOut(text, s, mid, wrap, width);
        // The width test matters without wrapping too, where long lines are not broken, and a size
        // that would cut a word counts as not fitting.
        const bool fits = Height(t.L, t.L.Lines.size(), s.LineSpacing) <= height &&
                          t.L.MaxWidth <= width && t.L.CutWords == 0;
        if (fits) {
            lo = mid;
            a = std::move(t);
        } else {
            hi = mid - 1;
        }
    }
    return a;
}

// The lines drawn: truncation drops those below the rect, but the first line always shows, even
// in a rect lower than the font's line.
size_t VisibleLines(const Layout& layout, const TextSettings& s, int height) {
    size_t visible = layout.Lines.size();
    if (s.VerticalOverflow == VerticalWrapMode::Truncate) {
        while (visible > 1 && Height(layout, visible, s.LineSpacing) > height + 1) --visible;
    }
    return visible;
}

// The rect's size in pixels, as the layout measures it.
int Pixels(float units, float scale) { return static_cast<int>(std::floor(units * scale + 0.01f)); }

// Four vertices in one point, without triangles. Units that draw nothing get them so that each
// unit of a visible line owns exactly four vertices: lines follow one another from unit 0, so unit
// k starts at vertex 4 * k.
void AddDegenerate(Mesh& mesh, Vector2 at, Color c, Vector2 uv) {
    const UIVertex v{{at.x, at.y, 0}, c, uv};
    for (int k = 0; k < 4; ++k) mesh.Vertices.push_back(v);
}

}  // namespace

int TextGenerator::Build(std::string_view text, const TextSettings& s, Rect bounds, Mesh& mesh,
                         std::vector<TextRun>& runs) {
    mesh.Clear();
    runs.clear();
    const float scale = s.PixelScale > 0 ? s.PixelScale : 1;
    const bool wrap = s.HorizontalOverflow == HorizontalWrapMode::Wrap;
    const int width = Pixels(bounds.width, scale);
    const int height = Pixels(bounds.height, scale);

    const Attempt a = Choose(text, s, wrap, width, height);
    const Layout& layout = a.L;
    const size_t visible = VisibleLines(layout, s, height);
    const int total = Height(layout, visible, s.LineSpacing);
    // The anchors are listed row by row: LowerCenter is 7, which gives column 1 and row 2.
    const int column = static_cast<int>(s.Alignment) % 3;
    const int row = static_cast<int>(s.Alignment) / 3;
    const float left = bounds.xMin() * scale, right = bounds.xMax() * scale;
    // y grows upwards, so the top edge is yMax and the baselines move down by subtraction.
    const float top = bounds.yMax() * scale, bottom = bounds.yMin() * scale;
    float firstTop = top;
    if (row == 1) firstTop = (top + bottom) / 2 + total / 2.0f;
    if (row == 2) firstTop = bottom + total;

    const float texel = 0.5f / GlyphAtlas::PAGE_EDGE;
    const Vector2 clearUV{texel, texel};
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const Prepared& p = a.P;
    mesh.Vertices.reserve(p.Units.size() * 4);
    mesh.Indices.reserve(p.Units.size() * 6);

    const Texture* runTexture = nullptr;
    auto addQuad = [&](const std::shared_ptr<Texture>& tex, Rect r, Color c, float u0, float v0,
                       float u1, float v1) {
        const uint32_t base = static_cast<uint32_t>(mesh.Vertices.size());
        const float inv = 1.0f / scale;
        mesh.Vertices.push_back({{r.xMin() * inv, r.yMax() * inv, 0}, c, {u0, v0}});
        mesh.Vertices.push_back({{r.xMax() * inv, r.yMax() * inv, 0}, c, {u1, v0}});
        mesh.Vertices.push_back({{r.xMax() * inv, r.yMin() * inv, 0}, c, {u1, v1}});
        mesh.Vertices.push_back({{r.xMin() * inv, r.yMin() * inv, 0}, c, {u0, v1}});
        // A new run starts whenever the texture differs from the last one drawn, so textures A, B,
        // A make three runs and the drawing order is kept. The start index has to be read before
        // the triangles are added.
        if (tex.get() != runTexture) {
            runs.push_back({tex, static_cast<uint32_t>(mesh.Indices.size()), 0});
            runTexture = tex.get();
        }
        mesh.AddTriangle(base, base + 1, base + 2);
        mesh.AddTriangle(base + 2, base + 3, base);
        runs.back().IndexCount += 6;
    };

    // Baselines and line starts are rounded to whole pixels, so that glyph bitmaps land on the
    // pixel grid. Positions stay in pixels until a vertex is written, where they are divided by
    // the scale.
    float baseline = std::round(firstTop - (visible ? layout.Lines[0].Ascent : 0));
    for (size_t li = 0; li < visible; ++li) {
        const Line& line = layout.Lines[li];
        if (li > 0) baseline = std::round(baseline - line.Skip * s.LineSpacing);
        float x = left;
        if (column == 1) x = (left + right) / 2 - line.Width / 2.0f;
        if (column == 2) x = right - line.Width;
        x = std::round(x);
        for (size_t i = line.First; i < line.End; ++i) {
            const TextUnit& u = p.Units[i];
            Color tint = s.Tint;
            // A colour tag replaces the label's colour but not its fade: alpha 0.5 in the tag and
            // 0.5 on the label give 0.25.
            if (u.HasColor) tint = u.Tint.WithAlpha(u.Tint.a * s.Tint.a);
            const float inv = 1.0f / scale;
            const Vector2 pen{x * inv, baseline * inv};
            if (u.Type == TextUnit::Kind::Glyph && p.Face[i] >= 0 &&
                !FontLibrary::IsInvisible(u.Codepoint) && !IsSpace(u.Codepoint)) {
                const GlyphInfo& g = atlas.Get(p.Face[i], p.Pixels[i], u.Codepoint);
                if (g.Page >= 0) {
                    // Top is the distance from the baseline up to the bitmap's upper edge, so
                    // taking off the height gives the rect's lower edge.
                    const Rect r{x + g.Left, baseline + g.Top - g.Height,
                                 static_cast<float>(g.Width), static_cast<float>(g.Height)};
                    const float ps = static_cast<float>(GlyphAtlas::PAGE_EDGE);
                    addQuad(atlas.Page(g.Page), r,
                            g.Colored ? Color::White().WithAlpha(tint.a) : tint, g.X / ps, g.Y / ps,
                            (g.X + g.Width) / ps, (g.Y + g.Height) / ps);
                } else {
                    AddDegenerate(mesh, pen, tint, clearUV);
                }
            } else if (u.Type == TextUnit::Kind::Quad) {
                // The reserved square sits a little below the baseline, centred on capitals.
                const float side = static_cast<float>(p.Pixels[i]);
                // A quad 50 pixels high reaches 7 pixels below the baseline.
                const float drop = std::round(side * 0.14f);
                const Rect r{x, baseline - drop, static_cast<float>(p.Advance[i]), side};
                if (s.QuadTexture && u.QuadHasUV) {
                    // Quad regions count y up from the texture's bottom edge.
                    addQuad(s.QuadTexture, r, tint, u.QuadUV.x, 1 - (u.QuadUV.y + u.QuadUV.height),
                            u.QuadUV.x + u.QuadUV.width, 1 - u.QuadUV.y);
                } else {
                    // Room only: the corners span the square, no triangles draw it.
                    const float inv = 1.0f / scale;
                    mesh.Vertices.push_back({{r.xMin() * inv, r.yMax() * inv, 0}, tint, clearUV});
                    mesh.Vertices.push_back({{r.xMax() * inv, r.yMax() * inv, 0}, tint, clearUV});
                    mesh.Vertices.push_back({{r.xMax() * inv, r.yMin() * inv, 0}, tint, clearUV});
                    mesh.Vertices.push_back({{r.xMin() * inv, r.yMin() * inv, 0}, tint, clearUV});
                }
            } else {
                AddDegenerate(mesh, pen, tint, clearUV);
            }
            x += p.Advance[i];
        }
    }
    // The chosen font size in the label's units, before PixelScale is applied.
    return a.Size;
}

TextFit TextGenerator::Fit(std::string_view text, const TextSettings& s, Rect bounds) {
    const float scale = s.PixelScale > 0 ? s.PixelScale : 1;
    const bool wrap = s.HorizontalOverflow == HorizontalWrapMode::Wrap;
    const int width = Pixels(bounds.width, scale);
    const int height = Pixels(bounds.height, scale);
    const Attempt a = Choose(text, s, wrap, width, height);
    TextFit fit;
    fit.Size = a.Size;
    fit.Lines = a.L.Lines.size();
    fit.ShownLines = VisibleLines(a.L, s, height);
    fit.CutWords = a.L.CutWords;
    // One pixel over is tolerated, the same allowance VisibleLines gives to the height.
    fit.Wider = a.L.MaxWidth > width + 1;
    // A single line is shown whatever the rect's height, so it is not reported. Under truncation
    // the dropped lines show up in ShownLines instead.
    fit.Taller = fit.Lines > 1 && Height(a.L, fit.ShownLines, s.LineSpacing) > height + 1;
    return fit;
}

Vector2 TextGenerator::Measure(std::string_view text, const TextSettings& s, float wrapWidth) {
    const float scale = s.PixelScale > 0 ? s.PixelScale : 1;
    // A negative wrapWidth asks for the unwrapped size; Break then ignores the width of 0.
    const bool wrap = wrapWidth >= 0 && s.HorizontalOverflow == HorizontalWrapMode::Wrap;
    const int width = wrap ? static_cast<int>(std::floor(wrapWidth * scale + 0.01f)) : 0;
    const Attempt a = LayOut(text, s, s.FontSize, wrap, width);
    const int h = Height(a.L, a.L.Lines.size(), s.LineSpacing);
    // Converts back from pixels to the label's units; the height covers all lines, with no
    // truncation.
    return {a.L.MaxWidth / scale, h / scale};
}

}  // namespace engine
