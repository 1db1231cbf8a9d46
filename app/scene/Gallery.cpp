/*
 * Builds a demonstration screen in code: a scaled canvas holding a full background and a fixed
 * page of buttons, a language list, rich text, toggles, a slider, pictures and a scroll view.
 * Small helpers make one widget each, and nearly all of them rest on Box, which places an object
 * by its top-left corner with y growing downwards. RoundedBox draws the faces of panels and
 * controls as a mesh, without a sprite. Two things move on their own afterwards: Motion drives the
 * radial fill frame by frame, and a looping clip sways the ghost.
 */
#include "app/scene/Gallery.h"

#include "app/scene/Gradient.h"
#include "app/scene/LanguageList.h"

#include <cmath>
#include <string>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/image/SpriteLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/MultiLanguageText.h"
#include "localisation/MultiLanguageTextPic.h"

using namespace engine;

namespace app {
namespace {

// The canvas scaler's reference size and the page's size are both taken from these, so the
// coordinates in BuildGallery are units of a 1080 × 1920 page.
constexpr float REF_WIDTH = 1080, REF_HEIGHT = 1920;
constexpr float PI = 3.14159265f;
const Color INK = Color::FromHex(0x1F2340);
const Color GREEN = Color::FromHex(0x20D98E);

// A panel or button face with round corners.
class RoundedBox : public Graphic {
public:
    // An upper limit, not the exact radius: the mesh clamps it to half the shorter side.
    float Radius = 48;

protected:
    // Draws the box as a fan of triangles round its centre. Four corners of nine points give 36
    // rim vertices and, with the closing one, 36 triangles.
    void OnPopulateMesh(Mesh& mesh) override {
        const Rect r = GetRectTransform()->GetRect();
        // Without the clamp the corner arcs of a thin box would cross. The slider's track is 24
        // high and keeps the default radius of 48, so it gets 12 and its ends are half circles.
        const float rad = std::min({Radius, r.width / 2, r.height / 2});
        const Color c = GetColor();
        // Every vertex has the same texture coordinate, so the face takes one even colour.
        const uint32_t centre = mesh.AddVertex({{r.center().x, r.center().y, 0}, c, {0.5f, 0.5f}});
        // Centres of the corner arcs, anticlockwise from the top right. The order must match the
        // angles in the loop, where corner k covers k * 90 to k * 90 + 90 degrees.
        const Vector2 corners[4] = {{r.xMax() - rad, r.yMax() - rad},
                                    {r.xMin() + rad, r.yMax() - rad},
                                    {r.xMin() + rad, r.yMin() + rad},
                                    {r.xMax() - rad, r.yMin() + rad}};
        constexpr int STEPS = 8;
        uint32_t first = 0, prev = 0;
        for (int k = 0; k < 4; ++k) {
            for (int s = 0; s <= STEPS; ++s) {
                // For k = 1 and s = 4 this is 90 + 45 = 135 degrees, the middle of the top-left
                // arc. The factor 90.0f keeps the division in floating point, so the steps of
                // 11.25 degrees are not cut to whole numbers.
                const float a = (k * 90 + s * 90.0f / STEPS) * PI / 180;
                const uint32_t v = mesh.AddVertex(
                    {{corners[k].x + rad * std::cos(a), corners[k].y + rad * std::sin(a), 0},
                     c,
                     {0.5f, 0.5f}});
                // The very first point has no predecessor, so it is only remembered. From then on
                // each point closes a triangle with the one before; between the last point of one
                // corner and the first of the next, that triangle covers the straight side.
                if (k == 0 && s == 0) first = v;
                else mesh.AddTriangle(centre, prev, v);
                prev = v;
            }
        }
        // Joins the last point back to the first, which covers the right-hand side. When the
        // radius is half the height the two points coincide and the triangle has no area.
        mesh.AddTriangle(centre, prev, first);
    }
};

// The radial fill sweeps round (fill amount is not an animated property).
class Motion : public Component {
public:
    // Borrowed from the page and set by BuildGallery after the component is added; while it is
    // null, Update only counts time.
    Image* Fill = nullptr;
    // One sweep takes three seconds and then starts again from empty: at 4.5 seconds, 4.5 / 3 =
    // 1.5, and the remainder 0.5 shows half the disc.
    void Update() override {
        _t += Time::DeltaTime();
        if (Fill) Fill->SetFillAmount(std::fmod(_t / 3.0f, 1.0f));
    }

private:
    float _t = 0;
};

// The ghost sways and breathes through a looping clip of the animation system.
void AddGhostSway(GameObject* ghost) {
    auto clip = std::make_shared<AnimationClip>("sway");
    clip->SetLegacy(true);
    clip->SetLooping(true);
    // The keys hold time, value and the two tangents. The ghost leans 10 degrees one way at 0.8 s
    // and 10 the other way at 2.4 s. The first and last keys agree in value and slope, so the loop
    // has no visible jump.
    clip->SetCurve(
        "", property::LOCAL_EULER_Z,
        AnimationCurve({{0, 0, 0, 0}, {0.8f, 10, 0, 0}, {2.4f, -10, 0, 0}, {3.2f, 0, 0, 0}}));
    // Lasts 3.2 s like the sway, so both curves repeat together, with the peak of 1.06 as the
    // ghost passes upright. X and Y share the curve, which keeps its proportions.
    const AnimationCurve breathe({{0, 1, 0, 0}, {1.6f, 1.06f, 0, 0}, {3.2f, 1, 0, 0}});
    clip->SetCurve("", property::LOCAL_SCALE_X, breathe);
    clip->SetCurve("", property::LOCAL_SCALE_Y, breathe);
    auto* animation = ghost->AddComponent<Animation>();
    animation->AddClip(clip, "sway");
    animation->SetClip(clip);
    animation->SetPlayAutomatically(true);
    // The name must be the one the clip was added under above.
    animation->Play("sway");
}

const char* GHOST_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <path d="M18 92 V46 A32 32 0 0 1 82 46 V92 L71 82 L61 92 L50 82 L39 92 L29 82 Z"
        fill="#FFFFFF" stroke="#B9BEE8" stroke-width="3"/>
  <ellipse cx="39" cy="46" rx="6" ry="8" fill="#1F2340"/>
  <ellipse cx="61" cy="46" rx="6" ry="8" fill="#1F2340"/>
  <ellipse cx="50" cy="64" rx="6" ry="4" fill="#F65937"/>
</svg>)";

// Plain white, so the colour set on the Image decides what is seen; the faint back disc and the
// green fill use the same sprite.
const char* DISC_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="50" cy="50" r="49" fill="#FFFFFF"/>
</svg>)";

const char* COIN_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="50" cy="50" r="46" fill="#FFD627" stroke="#D94C08" stroke-width="6"/>
  <circle cx="50" cy="50" r="28" fill="none" stroke="#D94C08" stroke-width="5"/>
</svg>)";

const char* STAR_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <polygon points="50,6 62,38 96,38 68,59 79,92 50,72 21,92 32,59 4,38 38,38"
           fill="#FFD627" stroke="#D94C08" stroke-width="3" stroke-linejoin="round"/>
</svg>)";

// Places a new UI object by its top-left corner, measured from the parent's top-left.
GameObject* Box(const char* name, Transform* parent, float x, float y, float w, float h) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    // Both anchors on one point make the size delta the plain width and height.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    // Callers count y downwards while the layout's y points up, hence the sign: y = 160 becomes
    // -160.
    rt->SetAnchoredPosition({x, -y});
    rt->SetSizeDelta({w, h});
    return go;
}

// Adds a text in a Box frame. The defaults suit body text that starts at the left; headings and
// captions pass their own style and anchor.
Text* Label(const char* name, Transform* parent, float x, float y, float w, float h,
            const std::string& text, int size, Color color, FontStyle style = FontStyle::Normal,
            TextAnchor anchor = TextAnchor::MiddleLeft) {
    Text* t = Box(name, parent, x, y, w, h)->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetFontStyle(style);
    t->SetColor(color);
    t->SetAlignment(anchor);
    t->SetLineSpacing(1.1f);
    t->SetText(text);
    return t;
}

engine::Button* MakeButton(Transform* parent, float x, float y, float w, const char* caption,
                           Color face, Color ink) {
    GameObject* go = Box(caption, parent, x, y, w, 120);
    auto* box = go->AddComponent<RoundedBox>();
    // Half the height of 120, so the button's ends are full half circles.
    box->Radius = 60;
    box->SetColor(face);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(box);
    Label("Caption", go->GetTransform(), 0, 0, w, 120, caption, 52, ink, FontStyle::Bold,
          TextAnchor::MiddleCenter);
    return button;
}

// A check box: a light square with a green mark while on.
Toggle* MakeToggle(Transform* parent, float x, float y, const char* caption, bool on) {
    GameObject* go = Box(caption, parent, x, y, 90, 90);
    auto* box = go->AddComponent<RoundedBox>();
    box->Radius = 20;
    box->SetColor(Color::FromHex(0xE6E8F5));
    // The mark is centred: 18 + 54 + 18 makes the box's 90.
    GameObject* mark = Box("Checkmark", go->GetTransform(), 18, 18, 54, 54);
    auto* markBox = mark->AddComponent<RoundedBox>();
    markBox->Radius = 12;
    markBox->SetColor(GREEN);
    auto* toggle = go->AddComponent<Toggle>();
    toggle->SetTargetGraphic(box);
    // The graphic handed over here is the one that stands for the on state; the target graphic
    // above is the face that reacts to presses.
    toggle->SetGraphic(markBox);
    // Sets the starting state without calling listeners, since nobody has pressed anything yet.
    toggle->SetIsOnWithoutNotify(on);
    // The caption is a child of the parent, not of the toggle, so its x is counted from the same
    // origin: past the 90 wide box and a space of 20.
    Label("Caption", parent, x + 110, y, 220, 90, caption, 44, INK);
    return toggle;
}

// A horizontal slider: a track, a green fill and a round white handle.
Slider* MakeSlider(Transform* parent, float x, float y, float w, float value) {
    GameObject* go = Box("Slider", parent, x, y, w, 90);
    // 33 + 24 + 33 = 90 centres the track in the slider's height. The fill area below repeats
    // these numbers so that the fill lies exactly over the track.
    GameObject* track = Box("Background", go->GetTransform(), 0, 33, w, 24);
    track->AddComponent<RoundedBox>()->SetColor(Color::FromHex(0xE6E8F5));
    GameObject* fillArea = Box("FillArea", go->GetTransform(), 0, 33, w, 24);
    GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", fillArea->GetTransform());
    // Across the slider the fill spans its area; along it the slider sets the anchors.
    static_cast<RectTransform*>(fill->GetTransform())->SetAnchors({0, 0}, {0, 1});
    // A zero size delta leaves the fill's size entirely to its anchors, so it adds nothing beyond
    // the value shown.
    static_cast<RectTransform*>(fill->GetTransform())->SetSizeDelta({0, 0});
    auto* fillBox = fill->AddComponent<RoundedBox>();
    fillBox->Radius = 12;
    fillBox->SetColor(GREEN);
    GameObject* handleArea = Box("HandleArea", go->GetTransform(), 0, 0, w, 90);
    GameObject* handle =
        GameObject::CreateWith<RectTransform>("Handle", handleArea->GetTransform());
    static_cast<RectTransform*>(handle->GetTransform())->SetSizeDelta({72, 72});
    auto* knob = handle->AddComponent<RoundedBox>();
    // Half of the handle's 72, which makes it a circle.
    knob->Radius = 36;
    knob->SetColor(Color::FromHex(0x6B7090));
    auto* slider = go->AddComponent<Slider>();
    slider->SetFillRect(static_cast<RectTransform*>(fill->GetTransform()));
    slider->SetHandleRect(static_cast<RectTransform*>(handle->GetTransform()));
    slider->SetTargetGraphic(knob);
    slider->SetValueWithoutNotify(value);
    return slider;
}

// Makes a card 48 in from both sides of the page, 984 wide, and returns its transform, so children
// placed with Box count from the card's top-left corner. The heading's 904 is that width less 40
// on either side.
Transform* Panel(const char* name, Transform* parent, float y, float h, const char* heading) {
    GameObject* go = Box(name, parent, 48, y, REF_WIDTH - 96, h);
    go->AddComponent<RoundedBox>()->SetColor(Color::FromHex(0xFFFFFF, 0.96f));
    Label("Heading", go->GetTransform(), 40, 20, REF_WIDTH - 176, 80, heading, 56,
          Color::FromHex(0x1F2340), FontStyle::Bold);
    return go->GetTransform();
}

// Makes a square sprite from SVG text held in memory. The length is counted without the closing
// zero, and px sets both sides, so callers pass the size they mean to show.
std::shared_ptr<Sprite> SvgSprite(const char* svg, const char* name, int px) {
    SpriteOptions o;
    o.Name = name;
    o.Width = px;
    o.Height = px;
    return SpriteLoader::FromMemory(svg, std::char_traits<char>::length(svg), name, true, o);
}

}  // namespace

// The order counts: language manager before labels, background before page, and the moving pieces
// before the code that drives them. Returns the root object, which owns everything built here
// except an event system it may have to create.
GameObject* BuildGallery() {
    GameObject* root = GameObject::CreateWith<RectTransform>("Gallery");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({REF_WIDTH, REF_HEIGHT});
    // Expand never makes the canvas smaller than the reference size in either direction, so the
    // whole page fits on a screen of another shape, with spare room around it.
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    // An event system already in place is kept, so that input is not handled twice.
    if (!EventSystem::Current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Detects the language and loads its dictionary before any label is made.
    root->AddComponent<MultiLanguage::MultiLanguageManager>();
    Transform* top = root->GetTransform();

    // Hangs from the canvas, not the page, so it also fills the room beyond the page on wider or
    // taller screens. It comes first in order to lie behind.
    GameObject* bg = GameObject::CreateWith<RectTransform>("Background", top);
    static_cast<RectTransform*>(bg->GetTransform())->StretchToParent();
    bg->AddComponent<Gradient>()->SetRaycastTarget(false);

    // A fixed 1080 × 1920 page in the middle of the canvas.
    GameObject* page = GameObject::CreateWith<RectTransform>("Page", top);
    static_cast<RectTransform*>(page->GetTransform())->SetSizeDelta({REF_WIDTH, REF_HEIGHT});
    Transform* p = page->GetTransform();

    Label("Title", p, 48, 30, REF_WIDTH - 96, 110, "Ghost Pairs · widgets", 80, Color::White(),
          FontStyle::Bold, TextAnchor::MiddleCenter);

    // Three buttons of 300 with gaps of 42 run from 48 to 1032, leaving the same margin of 48 on
    // the right.
    MakeButton(p, 48, 160, 300, "Play", GREEN, Color::White());
    MakeButton(p, 390, 160, 300, "Settings", Color::FromHex(0xE6E8F5), INK);
    MakeButton(p, 732, 160, 300, "Locked", Color::FromHex(0xA9B0C7), Color::White())
        ->SetInteractable(false);

    // The live language list: each name in its own typography; a tap switches the language of
    // every localised label on the page.
    Transform* languages = Panel("Languages", p, 310, 620, "");
    {
        // Same place, size and colour as the heading Panel makes, but with a component that can be
        // translated.
        GameObject* go = Box("LanguagesHeading", languages, 40, 20, REF_WIDTH - 176, 80);
        auto* heading = go->AddComponent<MultiLanguage::MultiLanguageText>();
        heading->SetFontSize(56);
        heading->SetFontStyle(FontStyle::Bold);
        heading->SetColor(INK);
        heading->SetAlignment(TextAnchor::MiddleLeft);
        // The text is set before the id, so it cannot overwrite a translation that the id brings
        // in.
        heading->SetText("Choose a language");
        heading->SetTranslateId("Choose Language");
    }
    GameObject* listArea = Box("LanguageArea", languages, 40, 110, REF_WIDTH - 176, 490);
    LanguageListLook look;
    // Two buttons of 440 and a gap of 24 take exactly the area's width of 904. Six rows need 6 *
    // 70 + 5 * 12 = 480 of its 490 units of height.
    look.ButtonSize = {440, 70};
    look.Spacing = {24, 12};
    look.NamePreset = "Body";
    BuildLanguageList(listArea->GetTransform(), look);

    Transform* rich = Panel("RichText", p, 950, 270, "Rich text");
    {
        GameObject* go = Box("Rich", rich, 40, 95, REF_WIDTH - 176, 170);
        auto* pic = go->AddComponent<MultiLanguage::MultiLanguageTextPic>();
        pic->SetFontSize(40);
        pic->SetColor(Color::FromHex(0x6B7090));
        pic->SetAlignment(TextAnchor::UpperLeft);
        pic->SetLineSpacing(1.1f);
        pic->hyperlinkColor = "#3B82F6";
        // The first entry has to match the token written in the text below. The list is filled
        // before the text is set, so the icon is known by then.
        pic->inspectorIconList.push_back(
            {"[coin]", SvgSprite(COIN_SVG, "[coin]", 96), {0, 0}, {1, 1}});
        pic->onHrefClick().Subscribe(
            pic, [](const std::string& target) { Log::Info("Gallery link tapped: ", target); });
        // One line for each kind of markup on show. In the colour tag the last two digits are the
        // opacity: CC is 204 of 255, or 80%.
        pic->SetText(
            "<b>Bold</b>, <i>italic</i>, ${Red}, ${Green}, <color=#51A2FFCC>blue 80%</color>, "
            "<size=64>big</size>, a coin [coin] in line and a <a href=gallery>link to tap</a>.");
    }

    Transform* controls = Panel("Controls", p, 1240, 130, "");
    // The controls are 90 high and start at 20, which leaves 20 below them in the panel's 130.
    MakeToggle(controls, 40, 20, "Music", true);
    MakeToggle(controls, 340, 20, "Effects", false);
    MakeSlider(controls, 620, 20, 340, 0.6f);

    // Pictures and motion.
    auto disc = SvgSprite(DISC_SVG, "disc", 200);
    // The back disc and the fill share one rectangle and one sprite. The back is made first, so
    // the fill sweeps over it.
    auto* ring = Box("RadialBack", p, 100, 1395, 200, 200)->AddComponent<Image>();
    ring->SetSprite(disc);
    ring->SetColor(Color::FromHex(0xFFFFFF, 0.15f));
    auto* fill = Box("RadialFill", p, 100, 1395, 200, 200)->AddComponent<Image>();
    fill->SetSprite(disc);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    fill->SetFillOrigin(Image::Origin360::Top);
    fill->SetFillClockwise(true);
    // Only a starting value: Motion overwrites it from its first update on.
    fill->SetFillAmount(0.3f);
    fill->SetColor(GREEN);
    Label("FillCaption", p, 50, 1595, 300, 60, "radial fill", 34, Color::FromHex(0xB9BEE8),
          FontStyle::Normal, TextAnchor::MiddleCenter);

    // The holder takes the place on the page and the ghost fills it. The ghost is not made with
    // Box, because a top-left pivot would make it swing and grow from its corner.
    GameObject* ghostHolder = Box("GhostHolder", p, 430, 1395, 220, 200);
    GameObject* ghost = GameObject::CreateWith<RectTransform>("Ghost", ghostHolder->GetTransform());
    static_cast<RectTransform*>(ghost->GetTransform())->StretchToParent();
    auto* ghostImage = ghost->AddComponent<Image>();
    ghostImage->SetSprite(SvgSprite(GHOST_SVG, "ghost", 200));
    ghostImage->SetPreserveAspect(true);
    Label("GhostCaption", p, 390, 1595, 300, 60, "SVG sprite, moving", 34, Color::FromHex(0xB9BEE8),
          FontStyle::Normal, TextAnchor::MiddleCenter);

    auto* star = Box("Star", p, 790, 1405, 180, 180)->AddComponent<Image>();
    star->SetSprite(SvgSprite(STAR_SVG, "star", 180));
    star->SetPreserveAspect(true);
    Label("StarCaption", p, 730, 1595, 300, 60, "SVG at 180 px", 34, Color::FromHex(0xB9BEE8),
          FontStyle::Normal, TextAnchor::MiddleCenter);

    auto* motion = root->AddComponent<Motion>();
    motion->Fill = fill;
    AddGhostSway(ghost);

    // A scroll view: a masked viewport over a taller list.
    GameObject* viewport = Box("ScrollView", p, 48, 1665, REF_WIDTH - 96, 230);
    viewport->AddComponent<RoundedBox>()->SetColor(Color::FromHex(0x000000, 0.25f));
    // Clips the rows to the viewport's rectangle; without it the content, 1100 high, would run on
    // past the viewport's 230.
    viewport->AddComponent<RectMask2D>();
    GameObject* content =
        Box("Content", viewport->GetTransform(), 0, 0, REF_WIDTH - 96, 12 * 90 + 20);
    // Rows are 80 high and start every 90 units, so 10 separates them. The last begins at 10 + 11
    // * 90 = 1000 and ends at 1080, inside the content's 1100.
    for (int i = 0; i < 12; ++i) {
        GameObject* row =
            Box("Row", content->GetTransform(), 20, 10 + i * 90.0f, REF_WIDTH - 136, 80);
        auto* face = row->AddComponent<RoundedBox>();
        face->Radius = 20;
        face->SetColor(i % 2 ? Color::FromHex(0x3B82F6) : Color::FromHex(0x623FC9));
        Label("RowText", row->GetTransform(), 24, 0, REF_WIDTH - 180, 80,
              "Row " + std::to_string(i + 1) + " — scroll with the wheel or drag", 36,
              Color::White());
    }
    auto* scroll = viewport->AddComponent<ScrollRect>();
    // The content is 870 units taller than the viewport, and that difference is the distance it
    // can scroll.
    scroll->SetContent(static_cast<RectTransform*>(content->GetTransform()));
    scroll->SetViewport(static_cast<RectTransform*>(viewport->GetTransform()));
    return root;
}

}  // namespace app
