#include "text/notice_texts.h"

namespace qv {

const TextEntry kPresetNameRefused{{
    "名称不能包含 / \\ * ? 、\"..\" 或控制字符,也不能以点开头。",
    "名稱不能包含 / \\ * ? 、\"..\" 或控制字元,也不能以點開頭。",
    "A name may not contain / \\ * ? \"..\" or control characters, nor begin with a dot.",
}};

const TextEntry kPresetNotTrashed{{
    "删除失败:文件无法移到回收站,仍保留在原处。",
    "刪除失敗:檔案無法移到資源回收筒,仍保留在原處。",
    "Delete failed: the file could not be moved to the trash and is left where it is.",
}};

}  // namespace qv
