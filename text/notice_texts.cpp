/*
 * Holds notices in three languages outside the text table, and fills the slot count into the one
 * that has a placeholder.
 */
#include "text/notice_texts.h"

namespace qv {

const TextEntry kPresetNameRefused{{
    "名称不能包含 / \\ * ? 、\"..\" 或控制字符,也不能以点开头。",
    "名稱不能包含 / \\ * ? 、\"..\" 或控制字元,也不能以點開頭。",
    "A name may not contain / \\ * ? \"..\" or control characters, nor begin with a dot.",
}};

const TextEntry kValuesNotRead{{
    "读数据失败:处理器有 {} 个参数没有发送,显示的值可能与处理器不同。",
    "讀數據失敗:處理器有 {} 個參數沒有發送,顯示的值可能與處理器不同。",
    "Read Data Failed: the processor did not send {} of its values; what is shown may differ "
    "from what it holds.",
}};

// Copies the text before editing, as the entry is constant: 3 gives "did not send 3 of its values"
// in English.
std::string ValuesNotReadNotice(int unread) {
    std::string text(InCurrentLanguage(kValuesNotRead));
    const auto at = text.find("{}");
    // The 2 is the length of "{}"; replacing at npos would throw.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(unread));
    return text;
}

const TextEntry kPresetNotTrashed{{
    "删除失败:文件无法移到回收站,仍保留在原处。",
    "刪除失敗:檔案無法移到資源回收筒,仍保留在原處。",
    "Delete failed: the file could not be moved to the trash and is left where it is.",
}};

}  // namespace qv
