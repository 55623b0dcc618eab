#include "KT_SETTINGS/FactoryPage.h"

namespace {

constexpr UINT IDD_FACTORY = 272;

} // namespace

CFactoryPage::CFactoryPage() : CQuorlanPage(IDD_FACTORY) {}

void CFactoryPage::ExchangeControls(CDataExchange*) {}
