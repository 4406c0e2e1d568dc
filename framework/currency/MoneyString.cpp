/*
 * Forwards the app-wide money text to TQCurrency, keeping one format.
 */
#include "framework/currency/TQCurrency.h"
#include "framework/shell/TQAppDefine.h"

std::string TQAppDefine::MoneyString(const TQCurrency& value) { return value.ToCurrencyStr(); }
