/*
 * Keeps the program's texts in one constant table and answers lookups by entry and language. A
 * lookup uses the value of the Txt constant as the row number and the language number as the
 * column, so row order must follow Txt and column order must follow Language. The short lookup
 * asks GetLanguageIndex() for the column, while the long one takes it from the caller; both go
 * through Entry(). The table lasts for the whole run and is never written, so the views handed out
 * stay valid and lookups on several threads need no lock.
 */
#include "text/text_table.h"

#include <iterator>

namespace qv {
namespace {

// Columns: simplified Chinese, traditional Chinese, English. The texts are exact, oddities
// included, and must not be tidied: the full-width "。" in two English texts, the traditional
// "Warning" without "!", and the simplified "败" inside three traditional "Failed!" texts.
constexpr TextEntry kTable[] = {
    {{"程序正在运行!", "程序正在運行!", "The Program is Running!"}},  // ProgramIsRunning
    {{"已连接", "已連接", "Linked"}},                                 // Linked
    {{"连接中", "連接中", "Linking"}},                                // Linking
    {{"未连接", "未連接", "unLink"}},                                 // Unlink
    {{"总音量", "總音量", "MainVOL"}},                                // MainVol
    {{"模式序号:", "模式序號:", "NO.:"}},                             // No
    {{"保存模式", "保存模式", "Save"}},                               // Save
    {{"调用模式", "調用模式", "Load"}},                               // Load
    {{"保存模式至电脑", "保存模式至電腦", "save to pc"}},             // SaveToPc
    {{"删除电脑保存的模式", "刪除電腦保存的模式", "delete"}},         // Delete
    {{"上传模式至设备", "上傳模式至設備", "load to DSP"}},            // LoadToDsp
    {{"查找电脑内模式", "查找電腦內模式", "browser"}},                // Browser
    {{"读取设备参数:%5.0f %%", "讀取設備參數:%5.0f %%",
      "Read Device Data:%5.0f %%"}},  // ReadDeviceData
    {{"更新界面显示内容:%5.0f %%", "更新界面顯示內容:%5.0f %%",
      "Update Display Data:%5.0f %%"}},                                    // UpdateDisplayData
    {{"提示!", "提示!", "Tip!"}},                                          // Tip
    {{"是否退出程序!", "是否退出程序!", "Whether to exit the program!"}},  // WhetherToExitProgram
    {{"是否复位EQ", "是否復位EQ", "Whether to reset EQ"}},                 // WhetherToResetEq
    {{"保存失败!", "保存失败!", "Save Failed!"}},                          // SaveFailed
    {{"写数据失败!", "寫數據失败!", "Write Data Failed!"}},                // WriteDataFailed
    {{"读数据失败!", "讀數據失败!", "Read Data Failed!"}},                 // ReadDataFailed
    {{"保存成功!", "保存成功!", "Save successfully!"}},                    // SaveSuccessfully
    {{"无文件。", "無文件。", "No files。"}},                              // NoFiles
    {{"数据有密码。", "數據有密碼。", "The data has a password ."}},       // DataHasPassword
    {{"文件版本不对。", "文件版本不對。", "Wrong file version。"}},        // WrongFileVersion
    {{"请输入文件名!", "請輸入文件名!", "Please enter the file name!"}},   // PleaseEnterFileName
    {{"文件已存在!\n 是否覆盖!", "文件已存在!\n 是否覆蓋!",
      "File already exists!\n Whether or not covered!"}},  // FileAlreadyExists
    {{"删除失败!\n无文件.", "刪除失敗!\n無文件.",
      "Delete failed.\n no files!"}},                    // DeleteFailedNoFiles
    {{"没有连接设备!", "沒有連接設備!", "No Device!"}},  // NoDevice
    {{"警告!", "警告", "Warning"}},                      // Warning
    {{"加密模式无法读取!", "加密模式無法讀取!",
      "Unable to read encrypted mode!"}},                               // UnableToReadEncryptedMode
    {{"设备型号不对!", "設備型號不對!", "Equipment model is wrong!"}},  // EquipmentModelIsWrong
    {{"静音", "靜音", "MUTE"}},                                         // Mute
    {{"图示均衡", "圖示均衡", "GEQ"}},                                  // Geq
    {{"参数均衡", "參數均衡", "PEQ"}},                                  // Peq
    {{"高通", "高通", "HPF"}},                                          // Hpf
    {{"频率:", "頻率:", "Freq:"}},                                      // Freq
    {{"类型:", "類型:", "Type:"}},                                      // Type
    {{"斜率:", "斜率:", "Slope:"}},                                     // Slope
    {{"低通", "低通", "LPF"}},                                          // Lpf
    {{"限幅器", "限幅器", "Limiter"}},                                  // Limiter
    {{"限幅电平:", "限幅電平:", "DBu:"}},                               // Dbu
    {{"响应时间:", "響應時間:", "At.Time:"}},                           // AtTime
    {{"释放时间:", "釋放時間:", "Re.Time:"}},                           // ReTime
    {{"压限比例:", "壓限比例:", "Ratio:"}},                             // Ratio
    {{"联调", "聯調", "Joint"}},                                        // Joint
    {{"整机直通", "整機直通", "AllPass"}},                              // AllPass
    {{"路由设置", "路由設置", "Route"}},                                // Route
    {{"复位", "複位", "reset"}},                                        // Reset
    {{"直通", "直通", "bypass"}},                                       // Bypass
    {{"巴特沃斯", "巴特沃斯", "butter_w"}},                             // ButterW
    {{"贝塞尔", "貝塞爾", "bassel"}},                                   // Bassel
    {{"宁克", "甯克", "link_ri"}},                                      // LinkRi
    {{"增益:", "增益:", "Gain:"}},                                      // Gain
    {{"Q值:", "Q值:", "Q/HL:"}},                                        // QHl
    {{"均衡器/限幅", "均衡器/限幅", "PEQ/Limit"}},                      // PeqLimit
    {{"主页", "主頁", "Home"}},                                         // Home
    {{"当前抑制点数", "當前抑製點數", "Current"}},                      // Current
    {{"系统", "系統", "System"}},                                       // System
    {{"清除成功!", "清除成功!", "Clear Success!"}},                     // ClearSuccess
    {{"清除啸叫点", "清除啸叫点", "Clear"}},                            // Clear
    {{"啸叫抑制开关", "嘯叫抑製開關", "Notch Pass"}},                   // NotchPass
    {{"移频开关", "移频开关", "FBE ON/OFF"}},                           // FbeOnOff
    {{"抑制点数", "抑製點數", "Points"}},                               // Points
    {{"检查速度", "检查速度", "Speed "}},                               // SpeedLabel
    {{"移频频率", "移频频率", "FREQB"}},                                // Freqb
    {{"抑制深度", "抑制深度", "Deep"}},                                 // Deep
    {{"啸叫抑制开", "啸叫抑制开", "Notch ON"}},                         // NotchOn
    {{"啸叫抑制关", "啸叫抑制关", "Notch OFF"}},                        // NotchOff
    {{"移频开", "移频开", "FBE ON"}},                                   // FbeOn
    {{"移频关", "移频关", "FBE OFF"}},                                  // FbeOff
    {{"快速", "快速", "Speed"}},                                        // SpeedFast
    {{"默认", "默认", "Default"}},                                      // Default
    {{"慢速", "慢速", "Slow"}},                                         // Slow
    {{"自定义", "自定義", "User"}},                                     // User
    {{"会议", "會議", "Meet"}},                                         // Meet
    {{"模式", "模式", "Model"}},                                        // Model
    {{"噪声门", "噪聲門", "Noise Gate"}},                               // NoiseGate
    {{"模式名称:", "模式名稱:", "Model Name"}},                         // ModelName
    {{"机器模式存储(鼠标右键弹出修改菜单)", "機器模式存儲(鼠標右鍵彈出修改菜單)",
      "Machine mode storage(right mouse menu)"}},                 // MachineModeStorage
    {{"电脑模式存储", "電腦模式存儲", "Computer mode storage"}},  // ComputerModeStorage
    {{"通讯", "通訊", "Computer"}},                               // Computer
    {{"删除成功!", "刪除成功!", "Successfully delete!"}},         // SuccessfullyDelete
    {{"当前", "當前:", "Now"}},                                   // Now
    {{"修改成功,重启软件才能生效!", "修改成功,重啟軟件才能生效!",
      "Modify success, restart the software to work!"}},  // ModifySuccessRestart
    {{"更新场景参数:%5.0f %%", "更新場景參數:%5.0f %%",
      "Update Scene Data:%5.0f %%"}},  // UpdateSceneData
    {{"调用模式失败!", "調用模式失敗!",
      "Invocation pattern of failure!"}},                   // InvocationPatternOfFailure
    {{"调用模式", "調用模式", "Call"}},                     // Call
    {{"导入 EQ…", "導入 EQ…", "Import EQ…"}},               // ImportEqMenu
    {{"导出 EQ…", "導出 EQ…", "Export EQ…"}},               // ExportEqMenu
    {{"复制 EQ 文本", "複製 EQ 文本", "Copy EQ as text"}},  // CopyEqAsText
    {{"粘贴 EQ", "粘貼 EQ", "Paste EQ"}},                   // PasteEq
    {{"导入 EQ", "導入 EQ", "Import EQ"}},                  // ImportEq
    {{"导出 EQ", "導出 EQ", "Export EQ"}},                  // ExportEq
    {{"以下滤波器将导入输出 {0}。按“确定”之前不会向设备发送任何内容。",
      "以下濾波器將導入輸出 {0}。按「確定」之前不會向設備發送任何內容。",
      "These filters go to output {0}. Nothing is sent to the processor before "
      "OK."}},  // ImportEqInto
    {{"联调已开启：输出 {0} 将随之改变。", "聯調已開啟：輸出 {0} 將隨之改變。",
      "Joint is on: output {0} follows."}},                                     // JointFollows
    {{"确定", "確定", "OK"}},                                                   // Ok
    {{"取消", "取消", "Cancel"}},                                               // Cancel
    {{"EQ 文本文件 (*.txt)", "EQ 文本文件 (*.txt)", "EQ text files (*.txt)"}},  // EqTextFiles
    {{"所有文件 (*)", "所有文件 (*)", "All files (*)"}},                        // AllFiles
    {{"参数 EQ 文本 (*.txt)", "參數 EQ 文本 (*.txt)",
      "Parametric EQ text (*.txt)"}},  // ParametricEqText
    {{"参数 EQ 文本，0 dB 频段写为 OFF 行 (*.txt)", "參數 EQ 文本，0 dB 頻段寫為 OFF 行 (*.txt)",
      "Parametric EQ text, 0 dB bands as OFF lines (*.txt)"}},  // ParametricEqTextOff
    {{"测量软件滤波器文件 (*.txt)", "測量軟件濾波器文件 (*.txt)",
      "Measurement program filter file (*.txt)"}},  // MeasurementFilterFile
    {{"未导入该 EQ 文本，没有做任何更改。", "未導入該 EQ 文本，沒有做任何更改。",
      "The EQ text was not imported; nothing was changed."}},  // EqNotImported
    {{"是否保留 |增益| 最大的 15 个？", "是否保留 |增益| 最大的 15 個？",
      "Keep the 15 with the largest |gain|?"}},  // KeepLargestGains
    {{"剪贴板中没有文本。", "剪貼板中沒有文本。",
      "The clipboard holds no text."}},                                        // ClipboardHasNoText
    {{"无法打开该文件。", "無法打開該文件。", "The file cannot be opened."}},  // FileCannotBeOpened
    {{"已写出。文本无法表达的内容：", "已寫出。文本無法表達的內容：",
      "Written. What the text cannot say:"}},  // EqWrittenWithNotes
};

// The array takes its size from its rows, so a row added or dropped without changing kTextCount
// stops the build here; the header ties kTextCount to the last Txt constant in the same way. Only
// the number is compared: two swapped rows still compile and then show each other's texts, so a
// new row must stand at the same position as its constant. A row with too few strings also
// compiles, its remaining columns being empty, which is what a forgotten comma between two strings
// leads to.
static_assert(std::size(kTable) == kTextCount, "the table and Txt must have the same entries");

}  // namespace

// The cast gives the row directly: Txt::Linked has the value 1 and so picks the second row. The
// index is not checked, so `id` must be one of the declared constants; a number cast to Txt has to
// be below kTextCount first, because the underlying byte can hold values up to 255 while the rows
// end at 106. The reference points into the table itself and stays valid for the whole run, so
// callers may keep it and choose the language later.
const TextEntry& Entry(Txt id) {
    return kTable[static_cast<std::size_t>(id)];
}

// The language is read anew on each call, and the returned view belongs to that one language. A
// text fetched earlier does not follow a later change of language; it has to be looked up again.
// With traditional Chinese in use, Txt::Linked gives row 1, column 1, "已連接"; with no language in
// use it gives "Linked". Placeholders come back as they stand, so filling in "%5.0f %%" or "{0}"
// is left to the caller.
std::string_view GetText(Txt id) {
    return Entry(id)[GetLanguageIndex()];
}

// Does not consult the language in use, so the result depends on the arguments alone and a text
// can be had in one language while the program shows another. The range check is in TextEntry's
// operator[], not here: for Txt::Mute, language 1 gives "靜音", while -1 or 3 gives the English
// "MUTE". `id` gets no such check and must be a declared constant, as for Entry().
std::string_view GetText(Txt id, int language) {
    return Entry(id)[language];
}

// The span takes its length from the array, so it covers kTextCount rows, and it refers to the
// table without copying it. Element 0 is ProgramIsRunning and element 86 is Call. Going back from
// a text to its entry is not unique: Load (row 7) and Call (row 86) have the same Chinese texts
// and differ only in English, and SpeedLabel and SpeedFast differ in English just by a trailing
// blank.
std::span<const TextEntry> TextTable() {
    return kTable;
}

}  // namespace qv
