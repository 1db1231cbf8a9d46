#include "app/scene/Gallery.h"

#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace app {
namespace {

constexpr float REF_WIDTH = 1080, REF_HEIGHT = 1920;
constexpr float PI = 3.14159265f;

// Fits the 1080 × 1920 reference into the screen (the whole of it stays visible).
class GalleryScaler : public Component {
public:
    void Update() override {
        const float scale = std::min(Screen::Width() / REF_WIDTH, Screen::Height() / REF_HEIGHT);
        if (auto* canvas = GetGameObject()->GetComponent<Canvas>(); canvas && scale > 0 &&
                                                                   scale != canvas->ScaleFactor())
            canvas->SetScaleFactor(scale);
    }
};

// The evening background: a vertical gradient.
class Gradient : public Graphic {
public:
    Color Top = Color::FromHex(0x1B1F4B), Bottom = Color::FromHex(0x2E2A6E);

protected:
    void OnPopulateMesh(Mesh& mesh) override {
        const Rect r = GetRectTransform()->GetRect();
        const UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, Bottom, {0, 1}},
                               {{r.xMin(), r.yMax(), 0}, Top, {0, 0}},
                               {{r.xMax(), r.yMax(), 0}, Top, {1, 0}},
                               {{r.xMax(), r.yMin(), 0}, Bottom, {1, 1}}};
        mesh.AddQuad(q);
    }
};

// A panel or button face with round corners.
class RoundedBox : public Graphic {
public:
    float Radius = 48;

protected:
    void OnPopulateMesh(Mesh& mesh) override {
        const Rect r = GetRectTransform()->GetRect();
        const float rad = std::min({Radius, r.width / 2, r.height / 2});
        const Color c = GetColor();
        const uint32_t centre = mesh.AddVertex({{r.center().x, r.center().y, 0}, c, {0.5f, 0.5f}});
        const Vector2 corners[4] = {{r.xMax() - rad, r.yMax() - rad}, {r.xMin() + rad, r.yMax() - rad},
                                    {r.xMin() + rad, r.yMin() + rad}, {r.xMax() - rad, r.yMin() + rad}};
        constexpr int STEPS = 8;
        uint32_t first = 0, prev = 0;
        for (int k = 0; k < 4; ++k) {
            for (int s = 0; s <= STEPS; ++s) {
                const float a = (k * 90 + s * 90.0f / STEPS) * PI / 180;
                const uint32_t v = mesh.AddVertex(
                    {{corners[k].x + rad * std::cos(a), corners[k].y + rad * std::sin(a), 0}, c, {0.5f, 0.5f}});
                if (k == 0 && s == 0) first = v;
                else mesh.AddTriangle(centre, prev, v);
                prev = v;
            }
        }
        mesh.AddTriangle(centre, prev, first);
    }
};

// A sprite drawn over the rect, keeping its aspect.
class Picture : public Graphic {
public:
    std::shared_ptr<Sprite> Source;
    std::shared_ptr<Texture> MainTexture() const override {
        return Source ? Source->GetTexture() : Texture::White();
    }

protected:
    void OnPopulateMesh(Mesh& mesh) override {
        if (!Source) return;
        Rect r = GetRectTransform()->GetRect();
        const Vector2 size = Source->Size();
        const float s = std::min(r.width / size.x, r.height / size.y);
        const Vector2 c = r.center();
        r = {c.x - size.x * s / 2, c.y - size.y * s / 2, size.x * s, size.y * s};
        float u0, v0, u1, v1;
        Source->UV(u0, v0, u1, v1);
        mesh.AddRect(r, GetColor(), u0, v0, u1, v1);
    }
};

// A disc filled clockwise from the top up to Amount (0..1) over a faint full ring.
class RadialFill : public Graphic {
public:
    float GetAmount() const { return _amount; }
    void SetAmount(float a) {
        a = Clamp01(a);
        if (a == _amount) return;
        _amount = a;
        SetVerticesDirty();
    }

protected:
    void OnPopulateMesh(Mesh& mesh) override {
        const Rect r = GetRectTransform()->GetRect();
        const Vector2 c = r.center();
        const float radius = std::min(r.width, r.height) / 2;
        Fan(mesh, c, radius, 1, Color::FromHex(0xFFFFFF, 0.15f));
        Fan(mesh, c, radius, _amount, GetColor());
    }

private:
    static void Fan(Mesh& mesh, Vector2 c, float radius, float amount, Color color) {
        const int steps = std::max(1, static_cast<int>(std::ceil(64 * amount)));
        if (amount <= 0) return;
        const uint32_t centre = mesh.AddVertex({{c.x, c.y, 0}, color, {0.5f, 0.5f}});
        uint32_t prev = 0;
        for (int s = 0; s <= steps; ++s) {
            const float a = PI / 2 - 2 * PI * amount * s / steps;
            const uint32_t v = mesh.AddVertex({{c.x + radius * std::cos(a), c.y + radius * std::sin(a), 0}, color, {0.5f, 0.5f}});
            if (s > 0) mesh.AddTriangle(centre, v, prev);
            prev = v;
        }
    }
    float _amount = 0.3f;
};

// Something moving: the fill sweeps round and the ghost bobs and sways.
class Motion : public Component {
public:
    RadialFill* Fill = nullptr;
    Transform* Ghost = nullptr;
    void Update() override {
        _t += Time::DeltaTime();
        if (Fill) Fill->SetAmount(std::fmod(_t / 3.0f, 1.0f));
        if (Ghost) {
            Ghost->SetLocalEulerAngles({0, 0, 10 * std::sin(_t * 2)});
            const float s = 1 + 0.06f * std::sin(_t * 3);
            Ghost->SetLocalScale({s, s, 1});
        }
    }

private:
    float _t = 0;
};

// Scrolls its first child up and down with the wheel or a drag inside its rect.
class Scroller : public Component {
public:
    float ContentHeight = 0;
    void Update() override {
        auto* rt = static_cast<RectTransform*>(GetTransform());
        auto* content = static_cast<RectTransform*>(GetTransform()->GetChild(0));
        const float scale = rt->LossyScale().y > 0 ? rt->LossyScale().y : 1;
        for (const InputEvent& e : Input::FrameEvents()) {
            if (e.Type == InputEvent::Kind::Wheel && rt->ContainsScreenPoint(e.Position)) Move(content, -e.Delta.y * 80);
            if (e.Type == InputEvent::Kind::PointerDown && rt->ContainsScreenPoint(e.Position)) {
                _dragging = true;
                _last = e.Position;
            }
            if (e.Type == InputEvent::Kind::PointerMove && _dragging) {
                Move(content, (e.Position.y - _last.y) / scale);
                _last = e.Position;
            }
            if (e.Type == InputEvent::Kind::PointerUp) _dragging = false;
        }
    }

private:
    void Move(RectTransform* content, float dy) {
        const float limit = std::max(0.0f, ContentHeight - static_cast<RectTransform*>(GetTransform())->Size().y);
        Vector2 p = content->AnchoredPosition();
        p.y = std::clamp(p.y + dy, 0.0f, limit);
        content->SetAnchoredPosition(p);
    }
    bool _dragging = false;
    Vector2 _last{};
};

const char* GHOST_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <path d="M18 92 V46 A32 32 0 0 1 82 46 V92 L71 82 L61 92 L50 82 L39 92 L29 82 Z"
        fill="#FFFFFF" stroke="#B9BEE8" stroke-width="3"/>
  <ellipse cx="39" cy="46" rx="6" ry="8" fill="#1F2340"/>
  <ellipse cx="61" cy="46" rx="6" ry="8" fill="#1F2340"/>
  <ellipse cx="50" cy="64" rx="6" ry="4" fill="#F65937"/>
</svg>)";

const char* STAR_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <polygon points="50,6 62,38 96,38 68,59 79,92 50,72 21,92 32,59 4,38 38,38"
           fill="#FFD627" stroke="#D94C08" stroke-width="3" stroke-linejoin="round"/>
</svg>)";

// Places a new UI object by its top-left corner, measured from the parent's top-left.
GameObject* Box(const char* name, Transform* parent, float x, float y, float w, float h) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({x, -y});
    rt->SetSizeDelta({w, h});
    return go;
}

Text* Label(const char* name, Transform* parent, float x, float y, float w, float h, const std::string& text,
            int size, Color color, FontStyle style = FontStyle::Normal, TextAnchor anchor = TextAnchor::MiddleLeft) {
    Text* t = Box(name, parent, x, y, w, h)->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetFontStyle(style);
    t->SetColor(color);
    t->SetAlignment(anchor);
    t->SetLineSpacing(1.1f);
    t->SetText(text);
    return t;
}

void Button(Transform* parent, float x, float y, float w, const char* caption, Color face, Color ink) {
    GameObject* go = Box(caption, parent, x, y, w, 120);
    auto* box = go->AddComponent<RoundedBox>();
    box->Radius = 60;
    box->SetColor(face);
    Label("Caption", go->GetTransform(), 0, 0, w, 120, caption, 52, ink, FontStyle::Bold, TextAnchor::MiddleCenter);
}

Transform* Panel(const char* name, Transform* parent, float y, float h, const char* heading) {
    GameObject* go = Box(name, parent, 48, y, REF_WIDTH - 96, h);
    go->AddComponent<RoundedBox>()->SetColor(Color::FromHex(0xFFFFFF, 0.96f));
    Label("Heading", go->GetTransform(), 40, 20, REF_WIDTH - 176, 80, heading, 56, Color::FromHex(0x1F2340),
          FontStyle::Bold);
    return go->GetTransform();
}

std::shared_ptr<Sprite> SvgSprite(const char* svg, const char* name, int px) {
    SpriteOptions o;
    o.Name = name;
    o.Width = px;
    o.Height = px;
    return SpriteLoader::FromMemory(svg, std::char_traits<char>::length(svg), name, true, o);
}

}  // namespace

GameObject* BuildGallery() {
    GameObject* root = GameObject::CreateWith<RectTransform>("Gallery");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetScaleFactor(std::min(Screen::Width() / REF_WIDTH, Screen::Height() / REF_HEIGHT));
    root->AddComponent<GalleryScaler>();
    Transform* top = root->GetTransform();

    GameObject* bg = GameObject::CreateWith<RectTransform>("Background", top);
    static_cast<RectTransform*>(bg->GetTransform())->StretchToParent();
    bg->AddComponent<Gradient>();

    // A fixed 1080 × 1920 page in the middle of the canvas.
    GameObject* page = GameObject::CreateWith<RectTransform>("Page", top);
    static_cast<RectTransform*>(page->GetTransform())->SetSizeDelta({REF_WIDTH, REF_HEIGHT});
    Transform* p = page->GetTransform();

    Label("Title", p, 48, 40, REF_WIDTH - 96, 110, "Ghost Pairs · widgets", 80, Color::White(), FontStyle::Bold,
          TextAnchor::MiddleCenter);

    Button(p, 48, 180, 300, "Play", Color::FromHex(0x20D98E), Color::White());
    Button(p, 390, 180, 300, "Settings", Color::FromHex(0xE6E8F5), Color::FromHex(0x1F2340));
    Button(p, 732, 180, 300, "Locked", Color::FromHex(0xA9B0C7), Color::White());

    Transform* scripts = Panel("Scripts", p, 340, 640, "Every script");
    const char* lines[] = {
        "English: The quick brown fox jumps",
        "Русский: Съешь ещё этих мягких булок",
        "Tiếng Việt: Chơi trò ghép đôi thật vui",
        "日本語: おばけのペアをさがそう",
        "한국어: 유령 짝 맞추기 게임",
        "简体中文: 找出相同的幽灵卡片",
        "Emoji: 👻 🃏 ✨ ❤️ 🎉 ⭐",
    };
    float y = 110;
    for (const char* line : lines) {
        Label("Line", scripts, 40, y, REF_WIDTH - 176, 70, line, 44, Color::FromHex(0x1F2340));
        y += 72;
    }

    Transform* rich = Panel("RichText", p, 1000, 300, "Rich text");
    Label("Rich", rich, 40, 100, REF_WIDTH - 176, 190,
          "<b>Bold</b>, <i>italic</i>, <b><i>both</i></b>, <color=#F65937>red</color>, "
          "<color=#20D98E>green</color>, <color=#51A2FFCC>blue 80%</color>, <size=64>big</size>, "
          "<color=orange>orange</color> and a coin <quad name=coin size=44 width=1 /> reserved.",
          40, Color::FromHex(0x6B7090), FontStyle::Normal, TextAnchor::UpperLeft);

    // Pictures and motion.
    GameObject* fillObject = Box("RadialFill", p, 90, 1340, 240, 240);
    auto* fill = fillObject->AddComponent<RadialFill>();
    fill->SetColor(Color::FromHex(0x20D98E));
    Label("FillCaption", p, 60, 1590, 300, 60, "radial fill", 34, Color::FromHex(0xB9BEE8), FontStyle::Normal,
          TextAnchor::MiddleCenter);

    GameObject* ghostHolder = Box("GhostHolder", p, 420, 1340, 240, 240);
    GameObject* ghost = GameObject::CreateWith<RectTransform>("Ghost", ghostHolder->GetTransform());
    static_cast<RectTransform*>(ghost->GetTransform())->StretchToParent();
    auto* ghostPicture = ghost->AddComponent<Picture>();
    ghostPicture->Source = SvgSprite(GHOST_SVG, "ghost", 240);
    Label("GhostCaption", p, 390, 1590, 300, 60, "SVG sprite, moving", 34, Color::FromHex(0xB9BEE8),
          FontStyle::Normal, TextAnchor::MiddleCenter);

    auto* star = Box("Star", p, 780, 1360, 200, 200)->AddComponent<Picture>();
    star->Source = SvgSprite(STAR_SVG, "star", 200);
    Label("StarCaption", p, 730, 1590, 300, 60, "SVG at 200 px", 34, Color::FromHex(0xB9BEE8), FontStyle::Normal,
          TextAnchor::MiddleCenter);

    auto* motion = root->AddComponent<Motion>();
    motion->Fill = fill;
    motion->Ghost = ghost->GetTransform();

    // A scroll view: a masked viewport over a taller list.
    GameObject* viewport = Box("ScrollView", p, 48, 1670, REF_WIDTH - 96, 220);
    viewport->AddComponent<RoundedBox>()->SetColor(Color::FromHex(0x000000, 0.25f));
    viewport->AddComponent<RectMask2D>();
    GameObject* content = Box("Content", viewport->GetTransform(), 0, 0, REF_WIDTH - 96, 12 * 90);
    for (int i = 0; i < 12; ++i) {
        GameObject* row = Box("Row", content->GetTransform(), 20, 10 + i * 90.0f, REF_WIDTH - 136, 80);
        auto* face = row->AddComponent<RoundedBox>();
        face->Radius = 20;
        face->SetColor(i % 2 ? Color::FromHex(0x3B82F6) : Color::FromHex(0x623FC9));
        Label("RowText", row->GetTransform(), 24, 0, REF_WIDTH - 180, 80,
              "Row " + std::to_string(i + 1) + " — scroll with the wheel or drag", 36, Color::White());
    }
    viewport->AddComponent<Scroller>()->ContentHeight = 12 * 90 + 20;
    return root;
}

}  // namespace app
