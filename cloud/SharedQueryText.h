#pragma once

#include <QString>

// Query texts of the sharing-center lists. The two fallbacks are spelled as the service
// expects them: "unkonw" for a share type, "unknow" for an order.
namespace SharedQueryText {

QString shareTypeText(int shareType);
QString orderText(int order);

} // namespace SharedQueryText
