#include "text/notice_texts.h"

namespace qv {

const TextEntry kPresetNameRefused{{
    "名称不能包含 / \\ * ? 、\"..\" 或控制字符,也不能以点开头。",
    "名稱不能包含 / \\ * ? 、\"..\" 或控制字元,也不能以點開頭。",
    "A name may not contain / \\ * ? \"..\" or control characters, nor begin with a dot.",
}};

}  // namespace qv
