#pragma once
// The base of every settings page: the record being edited, the program's
// mode, the unit's type and units, and the three operations by which pages
// show the record (UpdateControls, LoadFromSettings) and take the user's
// changes into it (StoreToSettings, from a saving exchange of a changed page).
// The handlers of the pages' controls react to the user only, never to a
// load, and none lets an exception out: its text is shown and the page goes on.
// A page changes only what the user changed: a field takes its control's
// value only when the user changed that control since the last load (and
// left it other than the load showed it), so a value that a control cannot
// show, or shows rounded or in other units, goes back as the unit has it;
// and the checks of an exchange look at those controls alone. Each store
// derives the field afresh from what its control shows and what the field
// held at the load, so a control put back hands back the loaded value.

#include "KT_SETTINGS/windows/CPropertyPageEx2.h"
#include "records/SettingsRecord.h"

#include <QString>

#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>

class CMainWindow;
class CQuorlanApp;
class CQuorlanConfig;

// Units changed: every page reloads from the record.
inline constexpr UINT WM_SETTINGS_RELOAD = 0x400 + 1;

class CQuorlanPage : public CPropertyPageEx2 {
public:
    explicit CQuorlanPage(UINT templateId);

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CQuorlanPage"; }

    virtual void UpdateControls() {}
    virtual void LoadFromSettings() {}
    // WM_USER+1.
    LRESULT OnSettingsReload();
    [[nodiscard]] bool IsPageModified() const { return m_bPageModified; }
    // Whether the page reloads on WM_USER+1.
    [[nodiscard]] virtual bool HandlesSettingsReload() const { return true; }

protected:
    BOOL OnInitDialog() override;
    // The page's own set-up between UpdateControls and the first load.
    virtual void SetUpControls() {}
    void DoDataExchange(CDataExchange* pDX) final;
    // The page's controls and its members; StoreToSettings follows on saving.
    virtual void ExchangeControls(CDataExchange* pDX) = 0;
    virtual void StoreToSettings() {}

    // The user's actions on the controls.
    BOOL OnCommand(UINT id) override;
    virtual void OnClicked(int) {}
    virtual void OnSelectionChanged(int) {}
    virtual void OnEditChanged(int) {}
    virtual void OnScrolled(int) {}

    // Takes the values back, marks the page, the program and the sheet as changed.
    void OnSettingChanged();
    // Reads the controls and snaps the position of the percentage slider `id`,
    // one of `sliders`; false when `id` is none of them.
    bool SnapScrolledSlider(std::span<const int> sliders, std::span<int> positions, int id);
    // Every control but the serial-number edit and its label.
    void EnableAllControls(bool enable);
    // The standard reaction to the unit's type and the mode.
    void StandardUpdateControls();
    void ShowControls(std::span<const int> ids, bool show);
    void EnableControls(std::span<const int> ids, bool enable);
    void ShowControls(std::initializer_list<int> ids, bool show) {
        ShowControls(std::span(ids.begin(), ids.size()), show);
    }
    void EnableControls(std::initializer_list<int> ids, bool enable) {
        EnableControls(std::span(ids.begin(), ids.size()), enable);
    }
    // Shows the members in the controls without the handlers taking it for the user.
    void ShowValues();
    // The user changed the control since the last load, and it now shows
    // something else than the load put there.
    [[nodiscard]] bool WasEdited(int id) const;
    // A control the page changes for the user counts as the user's.
    void MarkEdited(int id) { m_edited.insert(id); }
    // Saving, and the control is one the user changed: its checks apply.
    [[nodiscard]] bool Validates(const CDataExchange* pDX, int id) const {
        return pDX->m_bSaveAndValidate && WasEdited(id);
    }
    // What control `id` shows goes to `field`: `shown` while the user has it
    // other than the load showed it, `loaded` once a value it stored is put
    // back. A field that the control never stored is left as it is.
    template <class Field, class Value>
    void StoreShown(int id, Field& field, const Field& loaded, const Value& shown) {
        if (WasEdited(id)) {
            field = static_cast<Field>(shown);
            m_stored.insert(id);
        } else if (m_stored.erase(id) != 0) {
            field = loaded;
        }
    }
    template <class Field, class Value>
    void StoreEdited(int id, Field TorvaIISettings::*field, const Value& value) {
        StoreShown(id, m_pDeviceSettings->*field, m_loadedSettings.*field, value);
    }
    // One bit of the field, the others kept.
    template <class Field> void StoreEditedBit(int id, Field TorvaIISettings::*field, int bit, bool on) {
        const auto mask = 1u << bit;
        const auto others = static_cast<unsigned>(m_pDeviceSettings->*field) & ~mask;
        const auto loadedBit = static_cast<unsigned>(m_loadedSettings.*field) & mask;
        StoreShown(id, m_pDeviceSettings->*field, static_cast<Field>(others | loadedBit),
                   static_cast<Field>(on ? others | mask : others));
    }

    [[nodiscard]] std::string Text(UINT id) const;
    [[nodiscard]] LONG Mode() const;
    [[nodiscard]] LONG DeviceType() const;
    [[nodiscard]] bool DeviceLoaded() const;
    [[nodiscard]] bool InMiles() const { return m_pDeviceSettings && m_pDeviceSettings->Units == 0; }
    [[nodiscard]] CMainWindow* Sheet() const;

    TorvaIISettings* m_pDeviceSettings = nullptr;
    bool m_bPageModified = false;

private:
    void ConnectControls();
    // Loads the record; what the user changed before is in it now.
    void Load();

    bool m_bLoading = false;
    std::set<int> m_edited;
    TorvaIISettings m_loadedSettings;
    // The controls whose value is in the record since the last load.
    std::set<int> m_stored;
    // What each control showed after the last load.
    std::map<int, QString> m_loadedStates;
};
