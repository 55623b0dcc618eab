#include "KT_SETTINGS/AdvancedPage.h"

namespace {

constexpr UINT IDD_ADVANCED = 274;

} // namespace

CAdvancedPage::CAdvancedPage() : CQuorlanPage(IDD_ADVANCED) {}

void CAdvancedPage::ExchangeControls(CDataExchange*) {}
