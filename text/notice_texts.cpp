#include "text/notice_texts.h"

namespace qv {

const TextEntry kPresetNameRefused{{
    "名称不能包含 / \\ * ? 、\"..\" 或控制字符,也不能以点开头。",
    "名稱不能包含 / \\ * ? 、\"..\" 或控制字元,也不能以點開頭。",
    "A name may not contain / \\ * ? \"..\" or control characters, nor begin with a dot.",
}};

const TextEntry kValuesNotRead{{
    "读数据失败:处理器有 {} 个参数没有发送,显示的值可能与处理器不同。",
    "讀數據失败:處理器有 {} 個參數沒有發送,顯示的值可能與處理器不同。",
    "Read Data Failed: the processor did not send {} of its values; what is shown may differ "
    "from what it holds.",
}};

std::string ValuesNotReadNotice(int unread) {
    std::string text(InCurrentLanguage(kValuesNotRead));
    const auto at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(unread));
    return text;
}

}  // namespace qv
