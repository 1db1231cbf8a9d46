#pragma once
// A localised label whose texts may also hold colour tokens ("${Red}": the current language's
// word in that colour), icon names (an inline icon drawn by a child image over a square the
// text reserves) and link tags (<a href=TARGET>text</a>: drawn in the link colour; a tap raises
// m_OnHrefClick with the target). The stored text keeps the markup; an output text with it
// expanded is built only to draw.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "localisation/HrefClickEvent.h"
#include "localisation/HrefInfo.h"
#include "localisation/IconName.h"
#include "localisation/MultiLanguageText.h"

namespace MultiLanguage {

class MultiLanguageTextPic : public MultiLanguageText,
                             public engine::IPointerClickHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::ISelectHandler {
public:
    MultiLanguageTextPic();

    // The output text; also remakes or updates the link records and the icons' vertex indexes.
    std::string GetOutputText();
    // Places the icon images over the squares the last mesh reserved.
    void UpdateQuadImage();
    void Reset_m_HrefInfos();
    void ResetIconList() { Reset_m_HrefInfos(); }
    // Handler of MultiLanguageManager.OnLanguageChange: fetches the seven colour words.
    void MultiLanguageManagerOnOnLanguageChange();
    void OnDeselect(engine::BaseEventData& eventData);

    HrefClickEvent& onHrefClick() { return *m_OnHrefClick; }
    void SetOnHrefClick(std::shared_ptr<HrefClickEvent> event) { m_OnHrefClick = std::move(event); }

    // ---- authored on the scene object ----
    std::vector<IconName> inspectorIconList;
    float ImageScalingFactor = 1;
    std::string hyperlinkColor = "blue";  // a colour name or "#RRGGBB"
    engine::Vector2 imageOffset{0, 0};

    // ---- read by tests and tools ----
    const std::vector<HrefInfo>& HrefInfos() const { return m_HrefInfos; }
    const std::vector<engine::Ref<engine::Image>>& ImagesPool() const { return m_ImagesPool; }
    const std::vector<int>& ImagesVertexIndex() const { return m_ImagesVertexIndex; }
    const std::vector<engine::Vector2>& Positions() const { return positions; }
    const std::string& OutputText() const { return m_OutputText; }

    void SetVerticesDirty() override;
    // Created: the label's own work, then the colour words, then it follows language changes
    // until it is destroyed.
    void Awake() override;
    // Before the first frame: the button beside it, fresh link records.
    void Start() override;
    // Activated: the label's own work; the icons show again and are placed anew.
    void OnEnable() override;
    // Deactivated: the label's own work; the icons hide.
    void OnDisable() override;
    // Destroyed: stops following language changes.
    void OnDestroy() override;
    // After all per-frame updates: new link records for a new text, icons placed and culled.
    void LateUpdate() override;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;

protected:
    void OnPopulateMesh(engine::Mesh& mesh) override;

private:
    std::string ExpandTokensAndIcons() const;

    engine::Connection _colourWordsChange;
    void TintPool(engine::Color color);

    std::vector<engine::Ref<engine::Image>> m_ImagesPool;
    std::vector<engine::Ref<engine::GameObject>> culled_ImagesPool;
    bool clearImages = false;
    std::mutex thisLock;
    std::vector<int> m_ImagesVertexIndex;
    std::string fixedString;
    bool updateQuad = false;
    std::string m_OutputText;
    engine::Ref<engine::Button> button;
    std::vector<engine::Vector2> positions;
    std::string previousText;
    bool isCreating_m_HrefInfos = true;
    std::string red, blue, purple, yellow, orange, green, brown;
    std::vector<HrefInfo> m_HrefInfos;
    std::shared_ptr<HrefClickEvent> m_OnHrefClick;
};

}  // namespace MultiLanguage
