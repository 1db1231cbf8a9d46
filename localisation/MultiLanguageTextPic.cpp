/*
 * Draws a localised label with inline pictures and tappable links. The stored text is expanded
 * first: colour tokens and icon names become tags, and links become coloured text with recorded
 * vertex ranges. The mesh pass turns those indexes into icon positions and hit boxes. LateUpdate
 * ties this together: it resets the links when the text differs, matches pooled images to quad
 * tags, destroys surplus ones and has a stale mesh made. All index arithmetic counts four vertices
 * per UTF-16 unit of the output text, tags included.
 */
#include "localisation/MultiLanguageTextPic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/RichTextScanner.h"

namespace MultiLanguage {
namespace {

using engine::Vector2;

// Every occurrence of `from` in `text` replaced by `to`; the inserted text is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position without moving forward, so the loop below would
    // never end.
    if (from.empty()) return;
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + to.size());
    size_t last = 0;
    for (; at != std::string::npos; at = text.find(from, last)) {
        out.append(text, last, at - last);
        out.append(to);
        last = at + from.size();
    }
    out.append(text, last, std::string::npos);
    text = std::move(out);
}

// The output pass's builder, shared by every label (main thread only); it keeps its length in
// UTF-16 units, the unit vertex indexes count in.
struct SharedBuilder {
    std::string Text;
    size_t Units = 0;
    void Reset() {
        Text.clear();
        Units = 0;
    }
    void Append(std::string_view part) {
        Text.append(part);
        // Bytes and units differ: "é" in its single-character form takes two UTF-8 bytes but
        // counts as one unit.
        Units += RichTextScanner::Utf16Units(part);
    }
};

SharedBuilder& s_TextBuilder() {
    static SharedBuilder builder;
    return builder;
}

}  // namespace

// Created up front because a click raises the event without a null check.
MultiLanguageTextPic::MultiLanguageTextPic() : m_OnHrefClick(std::make_shared<HrefClickEvent>()) {}

std::string MultiLanguageTextPic::ExpandTokensAndIcons() const {
    std::string s = GetText();
    // The words are held by pointer, so each call uses the translations fetched at the last
    // language change. "${Red}" becomes an opening colour tag, the translated word and a closing
    // tag.
    const std::pair<const char*, std::pair<const char*, const std::string*>> tokens[] = {
        {"${Red}", {"<color=#F65937>", &red}},       {"${Blue}", {"<color=#51A2FF>", &blue}},
        {"${Purple}", {"<color=#623FC9>", &purple}}, {"${Yellow}", {"<color=#FFD627>", &yellow}},
        {"${Orange}", {"<color=#D94C08>", &orange}}, {"${Brown}", {"<color=#58220C>", &brown}},
        {"${Green}", {"<color=#20D98E>", &green}},
    };
    for (const auto& [token, tag] : tokens) {
        if (s.find(token) == std::string::npos) continue;
        ReplaceAll(s, token, std::string(tag.first) + *tag.second + "</color>");
    }
    const std::string size = std::to_string(GetFontSize());
    for (const IconName& icon : inspectorIconList) {
        if (icon.name.empty()) continue;
        // The tag contains the icon's own name, so ReplaceAll must not search what it inserted. At
        // font size 30 an icon named coin becomes a quad tag with name=coin, size=30 and width=1.
        ReplaceAll(s, icon.name, "<quad name=" + icon.name + " size=" + size + " width=1 />");
    }
    return s;
}

// Runs for the mesh as well as for the images, so repeated calls on one text must give the same
// result. Besides returning the output it refreshes the link ranges and the quads' vertex indexes.
std::string MultiLanguageTextPic::GetOutputText() {
    SharedBuilder& b = s_TextBuilder();
    b.Reset();
    fixedString = ExpandTokensAndIcons();
    const std::string_view fixed = fixedString;
    size_t last = 0;
    size_t k = 0;
    const std::string open = "<color=" + hyperlinkColor + ">";
    for (const LinkMatch& m : RichTextScanner::FindLinks(fixed)) {
        b.Append(fixed.substr(last, m.Whole.Start - last));
        b.Append(open);
        const std::string_view linkText = fixed.substr(m.Text.Start, m.Text.Length);
        // The opening colour tag is already in the count. A link text of 3 units that begins after
        // 5 units covers vertices 20 to 31.
        const int start = static_cast<int>(4 * b.Units);
        const int end = static_cast<int>(4 * (b.Units + RichTextScanner::Utf16Units(linkText))) - 1;
        // The first pass after Reset_m_HrefInfos adds the links. Later passes only renew the
        // ranges by position, since adding again would duplicate each link at every rebuild.
        if (isCreating_m_HrefInfos) {
            HrefInfo info;
            info.startIndex = start;
            info.endIndex = end;
            info.name = std::string(fixed.substr(m.Target.Start, m.Target.Length));
            m_HrefInfos.push_back(std::move(info));
        } else if (k < m_HrefInfos.size()) {
            m_HrefInfos[k].startIndex = start;
            m_HrefInfos[k].endIndex = end;
            ++k;
        }
        b.Append(linkText);
        b.Append("</color>");
        // Continues behind the whole link markup, so only the link's inner text reaches the
        // output.
        last = m.Whole.End();
    }
    isCreating_m_HrefInfos = false;
    b.Append(fixed.substr(last));
    // Copied out because the builder is shared and the next label's pass resets it.
    m_OutputText = b.Text;

    m_ImagesVertexIndex.clear();
    const std::vector<QuadMatch> quads = RichTextScanner::FindQuads(m_OutputText);
    size_t counted = 0, units = 0;
    for (const QuadMatch& q : quads) {
        // Units are added up from the previous quad's start, so no stretch is counted twice. A
        // quad after 6 units gives 4 * 6 + 3 = 27, the last vertex of the tag's first character.
        units += RichTextScanner::Utf16Units(
            std::string_view(m_OutputText).substr(counted, q.Whole.Start - counted));
        counted = q.Whole.Start;
        m_ImagesVertexIndex.push_back(static_cast<int>(4 * units + 3));
    }
    return m_OutputText;
}

void MultiLanguageTextPic::OnPopulateMesh(engine::Mesh& mesh) {
    BuildMesh(GetOutputText(), mesh);
    auto& v = mesh.Vertices;
    const int count = static_cast<int>(v.size());
    positions.clear();
    // Halved as an integer: a font size of 25 gives 12, not 12.5.
    const float fs = static_cast<float>(GetFontSize() / 2);
    for (int e : m_ImagesVertexIndex) {
        // The indexes rise with the text, so those beyond the mesh are the last ones, and
        // positions[i] still belongs to quad i.
        if (e >= count) continue;
        const engine::Vector3 at = v[e].Position;
        positions.push_back(Vector2{at.x + fs + imageOffset.x, at.y + fs + imageOffset.y});
        // The placeholder's quad collapses onto one point and draws nothing.
        const engine::Vector3 p = v[e - 3].Position;
        engine::UIVertex copy = v[e];
        copy.Position = p;
        v[e] = v[e - 1] = v[e - 2] = copy;
    }
    for (HrefInfo& info : m_HrefInfos) {
        info.boxes.clear();
        if (info.startIndex >= count) continue;
        const engine::Vector3 first = v[info.startIndex].Position;
        float minX = first.x, minY = first.y, maxX = first.x, maxY = first.y;
        for (int i = info.startIndex; i < info.endIndex && i < count; ++i) {
            const engine::Vector3 q = v[i].Position;
            // An x left of the box's edge is taken as a line break. After vertices from x 40 to
            // 90, one at 0 closes a box 50 wide and starts the next box at 0.
            if (q.x < minX) {
                // The link wrapped onto the next line.
                info.boxes.push_back({minX, minY, maxX - minX, maxY - minY});
                minX = maxX = q.x;
                minY = maxY = q.y;
            } else {
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y);
                maxY = std::max(maxY, q.y);
            }
        }
        // The box of the last line is still open when the loop ends.
        info.boxes.push_back({minX, minY, maxX - minX, maxY - minY});
    }
    // LateUpdate places the images before it makes the mesh, so the flag has the next one move
    // them to the new positions.
    updateQuad = true;
}

void MultiLanguageTextPic::UpdateQuadImage() {
    // Called for its effect on m_OutputText, which must match the present text before its quads
    // are searched.
    GetOutputText();
    const std::vector<QuadMatch> quads = RichTextScanner::FindQuads(m_OutputText);
    const size_t n = quads.size();
    engine::GameObject* self = GetGameObject();
    for (size_t i = 0; i < n; ++i) {
        // References to destroyed images are dropped first, so that they do not count towards the
        // images needed.
        std::erase_if(m_ImagesPool, [](const engine::Ref<engine::Image>& img) { return !img; });
        // An empty pool first takes over images that already exist under the label, before any is
        // created.
        if (m_ImagesPool.empty()) {
            for (engine::Image* img :
                 self->GetComponentsInChildren<engine::Image>(engine::Include::Inactive))
                m_ImagesPool.emplace_back(img);
        }
        // Each round adds at most one image, which is enough for slot i to exist when it is used.
        // With three quads and no image at all, rounds 0, 1 and 2 add one each.
        if (m_ImagesPool.size() < n) {
            engine::GameObject* go =
                engine::GameObject::CreateWith<engine::RectTransform>("Icon", GetTransform());
            go->Layer = self->Layer;
            auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
            // Anchored at the label's pivot: an anchored position is then a point of its space.
            const engine::RectTransform* own = engine::RectTransform::Of(this);
            const Vector2 pivot = own ? own->Pivot() : Vector2{0.5f, 0.5f};
            rt->SetAnchors(pivot, pivot);
            rt->SetAnchoredPosition({0, 0});
            rt->SetLocalEulerAngles({0, 0, 0});
            rt->SetLocalScale({1, 1, 1});
            auto* img = go->AddComponent<engine::Image>();
            // The icon does not take pointer hits, so a tap on it can reach the label.
            img->SetRaycastTarget(false);
            m_ImagesPool.emplace_back(img);
        }
        const std::string name = m_OutputText.substr(quads[i].Name.Start, quads[i].Name.Length);
        engine::Image* img = m_ImagesPool[i].Get();
        if (!img) continue;
        Vector2 offset{0, 0};
        if (!img->GetSprite() || img->GetSprite()->Name() != name) {
            const auto icon = std::find_if(inspectorIconList.begin(), inspectorIconList.end(),
                                           [&](const IconName& e) { return e.name == name; });
            if (icon != inspectorIconList.end()) {
                img->SetSprite(icon->sprite);
                img->SetPreserveAspect(true);
                // With a scaling factor of 1, a font size of 40 and an icon scale of 2 by 1, the
                // picture's rect is 80 by 40.
                const float base = ImageScalingFactor * static_cast<float>(GetFontSize());
                if (auto* rt = engine::RectTransform::Of(img))
                    rt->SetSizeDelta({icon->scale.x * base, icon->scale.y * base});
                offset = icon->offset;
            }
        }
        img->SetEnabled(true);
        // Before the first mesh there are no positions; the image is then placed in the pass that
        // the mesh asks for.
        if (!positions.empty() && i < positions.size()) {
            positions[i] = positions[i] + offset;
            if (auto* rt = engine::RectTransform::Of(img)) rt->SetAnchoredPosition(positions[i]);
        }
    }
    // Images beyond the last quad move to the culled list, which LateUpdate destroys. An erase
    // slides the next image into slot i, so i advances only when nothing was erased: with two
    // quads and five separate images, slot 2 is emptied three times.
    for (size_t i = n; i < m_ImagesPool.size();) {
        engine::Image* img = m_ImagesPool[i].Get();
        engine::GameObject* go = img ? img->GetGameObject() : nullptr;
        const bool culled = go && std::any_of(culled_ImagesPool.begin(), culled_ImagesPool.end(),
                                              [&](const engine::Ref<engine::GameObject>& c) {
                                                  return c.Get() == go;
                                              });
        if (go && !culled) {
            culled_ImagesPool.emplace_back(go);
            m_ImagesPool.erase(m_ImagesPool.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (!culled_ImagesPool.empty()) clearImages = true;
}

// The three steps belong together. Without the new previousText, LateUpdate would reset the links
// every frame; without the flag, the cleared list would stay empty because later passes only
// update existing entries.
void MultiLanguageTextPic::Reset_m_HrefInfos() {
    previousText = GetText();
    m_HrefInfos.clear();
    isCreating_m_HrefInfos = true;
}

void MultiLanguageTextPic::MultiLanguageManagerOnOnLanguageChange() {
    // A key missing from the dictionary leaves its word empty, because the look-up clears its
    // target.
    MultiLanguageManager::GetTranslateString("Red", red);
    MultiLanguageManager::GetTranslateString("Blue", blue);
    MultiLanguageManager::GetTranslateString("Purple", purple);
    MultiLanguageManager::GetTranslateString("Yellow", yellow);
    MultiLanguageManager::GetTranslateString("Orange", orange);
    MultiLanguageManager::GetTranslateString("Brown", brown);
    MultiLanguageManager::GetTranslateString("Green", green);
}

void MultiLanguageTextPic::SetVerticesDirty() {
    MultiLanguageText::SetVerticesDirty();
    // Whatever makes the mesh stale may also change the quads, so the images are matched again.
    updateQuad = true;
}

void MultiLanguageTextPic::Awake() {
    MultiLanguageText::Awake();
    MultiLanguageManagerOnOnLanguageChange();
    // Held until OnDestroy, unlike the base label's connection, so the colour words stay current
    // while the label is inactive.
    _colourWordsChange = MultiLanguageManager::OnLanguageChange.Connect(
        this, &MultiLanguageTextPic::MultiLanguageManagerOnOnLanguageChange);
}

void MultiLanguageTextPic::Start() {
    button = GetComponent<engine::Button>();
    Reset_m_HrefInfos();
}

void MultiLanguageTextPic::OnEnable() {
    MultiLanguageText::OnEnable();
    for (auto& img : m_ImagesPool) {
        if (img) img->SetEnabled(true);
    }
    updateQuad = true;
}

void MultiLanguageTextPic::OnDisable() {
    MultiLanguageText::OnDisable();
    // The pictures are components of their own, so they are switched off here and on again in
    // OnEnable.
    for (auto& img : m_ImagesPool) {
        if (img) img->SetEnabled(false);
    }
}

void MultiLanguageTextPic::OnDestroy() {
    MultiLanguageText::OnDestroy();
    _colourWordsChange.Reset();
}

void MultiLanguageTextPic::LateUpdate() {
    // Comes before the image update, whose output pass fills the emptied link list again.
    if (previousText != GetText()) {
        Reset_m_HrefInfos();
        updateQuad = true;
    }
    // Held until the method returns, so the mesh pass below runs under it too. Nothing called from
    // here may lock it again, since std::mutex is not recursive.
    std::lock_guard<std::mutex> hold(thisLock);
    if (updateQuad) {
        UpdateQuadImage();
        updateQuad = false;
    }
    if (clearImages) {
        for (auto& go : culled_ImagesPool) {
            if (go) engine::DestroyImmediate(go.Get());
        }
        culled_ImagesPool.clear();
        clearImages = false;
    }
    // The mesh, positions and hit boxes of a changed text are made now rather than only when a
    // frame is drawn, so that a window-less run (tests, the scripted driver) places its icons
    // and links too. A later change of the rect rebuilds them again when drawn.
    if (IsVerticesDirty()) GetMesh();
}

void MultiLanguageTextPic::OnPointerClick(engine::PointerEventData& e) {
    Vector2 local;
    // The hit boxes are in the label's local space, so the screen point is converted before any
    // comparison.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            engine::RectTransform::Of(this), e.Position, local))
        return;
    for (const HrefInfo& info : m_HrefInfos) {
        for (const engine::Rect& box : info.boxes) {
            if (box.Contains(local)) {
                m_OnHrefClick->Raise(info.name);
                // Returning at once limits a tap to one event, and the loops do not go on over
                // links that a handler may have changed.
                return;
            }
        }
    }
}

void MultiLanguageTextPic::TintPool(engine::Color color) {
    for (auto& img : m_ImagesPool) {
        if (img) img->SetColor(color);
    }
}

void MultiLanguageTextPic::OnPointerEnter(engine::PointerEventData&) {
    if (m_ImagesPool.empty()) return;
    engine::Button* b = button.Get();
    // Only an active and enabled button lends its highlight; otherwise the icons keep their
    // colour.
    if (b && b->GetGameObject()->ActiveInHierarchy() && b->IsEnabled())
        TintPool(b->Colors().Highlighted);
}

void MultiLanguageTextPic::OnSelect(engine::BaseEventData&) {
    if (m_ImagesPool.empty()) return;
    engine::Button* b = button.Get();
    if (b && b->GetGameObject()->ActiveInHierarchy() && b->IsEnabled())
        TintPool(b->Colors().Highlighted);
}

void MultiLanguageTextPic::OnPointerExit(engine::PointerEventData&) {
    if (m_ImagesPool.empty()) return;
    // The button's state is not checked here, so icons highlighted before it was disabled still
    // return to its normal colour. Without a button they take the label's own colour.
    if (engine::Button* b = button.Get()) TintPool(b->Colors().Normal);
    else TintPool(GetColor());
}

void MultiLanguageTextPic::OnDeselect(engine::BaseEventData&) {
    if (m_ImagesPool.empty()) return;
    // Without a button OnSelect tinted nothing, so there is nothing to restore.
    if (engine::Button* b = button.Get()) TintPool(b->Colors().Normal);
}

}  // namespace MultiLanguage
