/*
 * Holds the main menu as a flat table in tree order and turns it into nested menus in a single
 * pass. LoadMainMenu reads the depth of each row to find the menu that takes it, and looks one row
 * ahead to learn whether the row opens a pop-up. The shape of the menu thus comes from row order
 * and depth alone, and moving a row can change its parent. The accelerator table is built
 * separately and shares just the command ids with the menu.
 */
#include "app/resources/menu_tree.h"

#include <vector>

#include "app/commands.h"

namespace {
// Names the null text, so that separator rows stand out in the table below.
constexpr const char* SEP = nullptr;
}

// Depth may rise by at most one from a row to the next, since LoadMainMenu opens one pop-up per
// title; it may fall by any amount. A title carries no mark of its own: if its deeper rows were
// removed, it would become an ordinary item with id 0. Ids built from a base need not follow row
// order: the stop options list base + 1 to base + 4 first and the base itself, non-stop, last.
const MenuTreeRow MAIN_MENU_ROWS[] = {
    {0, 0, "NCデータ(&N)", false},
    {1, CMD_SELECT_NC, "選択（&S）", false},
    {1, CMD_SELECT_NC_FIT_WORK, "選択して最適被切削材定義(&W)", false},
    {1, CMD_REPORT, "帳票出力（&V）", true},
    {1, CMD_EDIT_NC, "エディター編集(&E)", true},
    {1, 0, SEP, false},
    {1, CMD_EXIT, "終了（&X）", false},

    {0, 0, "被切削材(&W)", false},
    {1, CMD_LOAD_WORK, "DMF,STL,,,読み込み(&L)", false},
    {1, CMD_LOAD_WORK_SWING, "DMF,STL,,, → 軸振り(&R)", false},
    {1, CMD_LOAD_WORK_REVERSE, "DMF,STL,,, → 反転/プレス(&H)", false},
    {1, CMD_DEFINE_WORK, "２点指示定義(&D)", false},
    {1, 0, SEP, false},
    {1, CMD_SAVE_WORK, "DMF,STL,VRML,,,保存(&S)", true},
    {1, 0, SEP, false},
    {1, CMD_MERGE_WORK, "マージ(&G)", true},
    {1, CMD_ROTATE_MIRROR_WORK, "回転/ミラー(&K)", true},
    {1, CMD_MOVE_WORK, "移動(&M)", true},
    {1, CMD_OFFSET_WORK, "オフセット(&O)", true},
    {1, CMD_XYZ_CUT, "XYZ値カット(&Z)", true},
    {1, CMD_THIN_WORK, "間引き(&T)", true},
    {1, 0, SEP, false},
    {1, CMD_PAINT_ALL, "ペンキの全面塗り(&A)", true},
    {1, CMD_REMOVE_PAINT, "ペンキをはがす(&C)", true},
    {1, CMD_REMOVE_PEN_COLORS, "ペンの色をはがす(&E)", true},
    {1, CMD_EMPHASIS_PEN, "ペン/ペンキ強調表示(&X)", true},
    {1, 0, SEP, false},
    {1, CMD_REMOVED_VOLUME, "除去体積算出(&V)", true},
    {1, 0, SEP, false},
    {1, CMD_BASIC_MODEL, "基準形状指定(&B)", true},
    {1, CMD_DIFFERENCE_PAINT, "差分塗り(&F)", true},
    {1, 0, SEP, false},
    {1, CMD_PRINT, "印刷(&P)", true},
    {1, CMD_SAVE_IMAGE, "画像保存(&I)", true},

    {0, 0, "加工(&R)", false},
    {1, CMD_REAL_MACHINING, "実加工(&R)", true},
    {1, CMD_SKIP_MACHINING, "スキップ加工(&S)", true},
    {1, CMD_MACHINE_AND_SHOW, "加工して結果表示(&T or F5キー)", true},
    {1, 0, SEP, false},
    {1, CMD_FAST_SKIP_MACHINING, "高速版／スキップ加工(&P)", true},
    {1, CMD_FAST_MACHINE_AND_SHOW, "高速版／加工して結果表示(&F or F7キー)", true},
    {1, 0, SEP, false},
    {1, CMD_TOOL_TIP_PATH, "工具先端パス表示(&D or F6キー)", true},
    {1, CMD_COMMAND_POINT_PATH, "指令点パス表示(&E)", true},
    {1, 0, SEP, false},
    {1, CMD_OPTIONAL_BLOCK_SKIP, "オプショナルブロックスキップ設定(&B)", false},
    {1, 0, "停止位置の指定(&N)", false},
    {2, CMD_STOP_OPTION_BASE + 1, "M00停止(&M)　通常モード", false},
    {2, CMD_STOP_OPTION_BASE + 2, "M01も停止(&O) ｵﾌﾟｼｮﾅﾙｽﾄｯﾌﾟ", false},
    {2, CMD_STOP_OPTION_BASE + 3, "シングルブロック(&S)", false},
    {2, CMD_STOP_OPTION_BASE + 4, "指定位置で停止(&D) CTLファイルで定義", false},
    {2, 0, SEP, false},
    {2, CMD_STOP_OPTION_BASE, "ノンストップ(&N)", false},
    {1, 0, SEP, false},
    {1, CMD_INTERFERENCE_CHECKS, "各種干渉チェックの設定(&I)", false},
    {1, 0, SEP, false},
    {1, CMD_CONTROL_POINT, "制御点座標値設定(&X).", false},
    {1, CMD_D_CODE, "工具径補正値設定(&K)", false},
    {1, CMD_H_CODE, "工具長補正値設定(&L)", false},
    {1, CMD_WORK_COORDINATES, "ワーク座標系設定(&W)", false},
    {1, 0, SEP, false},
    {1, CMD_MACHINE_AND_OPTIMIZE, "加工＆最適化NC出力(&O)", true},

    {0, 0, "設定ファイル(&T)", false},
    {1, CMD_TOOL_FILE, "工具設定ファイルの指定(&T) 編集:F2キー", false},
    {1, 0, SEP, false},
    {1, CMD_CONTROLLER_FILE, "コントローラー定義ファイルの指定(&C) 編集:F3キー", false},
    {1, 0, SEP, false},
    {1, CMD_MACHINE_FILE, "機械定義ファイルの指定(&M) 編集:F4キー", false},

    {0, 0, "表示制御(&P)", false},
    {1, CMD_COMMAND_MENU, "コマンドメニュー表示(&M)", false},
    {1, CMD_TOOL_DISPLAY, "工具表示(&T)", false},
    {1, CMD_TOOL_DISPLAY_DIALOG, "工具表示ダイアログ表示(&C)", false},
    {1, CMD_SHOW_AXES, "座標軸／スタート点表示(&O)", false},
    {1, CMD_SHOW_PROGRESS_BAR, "進行状況(プログレスバー)表示(&B)", false},
    {1, CMD_SHOW_BOUNDARY_BOX, "バウンダリーボックスの表示(&X)", false},
    {1, CMD_PATH_WHILE_CUTTING, "加工時のパス表示(&D)", false},
    {1, CMD_PATH_IN_RESULT, "結果表示時のパス表示(&P)", false},
    {1, CMD_PATH_POINTS, "パスの構成点表示(&C)", false},
    {1, CMD_DISCOLORATION_REGION, "被切削材変色域の指定(&A)", false},
    {1, 0, SEP, false},
    {1, CMD_COLORS, "色の設定(&W)", false},
    {1, 0, "色分けモード(&Y)", false},
    {2, CMD_COLOR_BY_PEN, "切削工具別/PEN1～7(&P)", false},
    {2, CMD_COLOR_BY_DIRECTION, "切削方向別/ｱｯﾌﾟ,ﾀﾞｳﾝ,垂直(&C)", false},
    {1, CMD_MESH, "メッシュ表示(&H) - 高速", false},
    {1, CMD_OPTIMIZE_DRAWING, "表示精度最適化(&N) - 高速", false},
    {1, 0, "差分表示モード(&S)", false},
    {2, CMD_DIFFERENCE_TEMPORARY, "一時表示(&T)", false},
    {2, CMD_DIFFERENCE_ALWAYS, "常時表示(&A)", false},
    {1, 0, SEP, false},
    {1, CMD_RESIZE_SETTINGS, "画面サイズ変更/移動時の設定(&R)", false},
    {1, 0, SEP, false},
    {1, CMD_EXPAND_RATE, "拡大縮小率の設定(&E)", false},

    {0, 0, "オプション(&O)", false},
    {1, CMD_SOUND, "音の出力(&S)", false},
    {1, 0, SEP, false},
    {1, CMD_PITCH, "ピッチ（精度）指定(&P)", false},
    {1, CMD_HAND_TOOL_PARAMETERS, "道具パラメータ設定(&T)", false},
    {1, 0, "被切削材保存レベル(&D)", false},
    {2, CMD_SAVE_LEVEL_BASE, "レベル&1：形状のみ", false},
    {2, CMD_SAVE_LEVEL_BASE + 1, "レベル&2：ペンキ,ペン,切削方向含む", false},
    {2, CMD_SAVE_LEVEL_BASE + 2, "レベル&3：切削行番号含む", false},
    {1, 0, "被切削材データ保持レベル(&L)", false},
    {2, CMD_RETENTION_LEVEL_BASE, "&1：「C」ｷｰ(ﾊﾞｯｸｱｯﾌﾟ)有効,NC検索可能", false},
    {2, CMD_RETENTION_LEVEL_BASE + 1, "&2：「C」ｷｰ有効,NC検索不能(消費ﾒﾓﾘ22%減)", false},
    {2, CMD_RETENTION_LEVEL_BASE + 2, "&3：「C」ｷｰ無効,NC検索可能(消費ﾒﾓﾘ28%減)", false},
    {2, CMD_RETENTION_LEVEL_BASE + 3, "&4：「C」ｷｰ無効,NC検索不能(消費ﾒﾓﾘ50%減)", false},
    {1, 0, SEP, false},
    {1, CMD_INITIAL_CONDITION, "起動時の状態設定(&I)", false},

    {0, 0, "出力(&A)", false},
    {1, CMD_NC_OUTPUT, "NCデータ出力(&O)", false},

    {0, 0, "ヘルプ(&H)", false},
    {1, CMD_HELP, "ヘルプ(&H or F1キー)", false},
    {1, CMD_HOME_PAGE, "ホームページへ(&G)", false},
    {1, 0, SEP, false},
    {1, CMD_VERSION, "ﾊﾞｰｼﾞｮﾝ/環境情報(&V)", false},
};

// Computed here because the header declares the array without a bound, so sizeof cannot be applied
// to it in other sources.
const int MAIN_MENU_ROW_COUNT = static_cast<int>(sizeof(MAIN_MENU_ROWS) / sizeof(MAIN_MENU_ROWS[0]));

// Keeps a stack of the menus that are open at the current row, with the menu bar at the bottom,
// and appends each row to the top one.
platform::MenuHandle LoadMainMenu() {
  // menus[d] is the menu that takes the rows of depth d.
  std::vector<platform::MenuHandle> menus{platform::CreateMenu()};
  for (int i = 0; i < MAIN_MENU_ROW_COUNT; ++i) {
    const MenuTreeRow& row = MAIN_MENU_ROWS[i];
    // Closes the pop-ups deeper than this row, leaving menus.back() as the menu for its depth.
    // After the rows of the stop position pop-up (depth 2) the stack holds three menus; the
    // separator at depth 1 cuts it to two, so it lands in the machining menu again. When the depth
    // has just risen by one, the size already fits and nothing changes.
    menus.resize(static_cast<size_t>(row.depth) + 1);
    platform::MenuItem item;
    item.id = row.id;
    if (row.text == nullptr) {
      // A separator gets this flag alone; its text stays unset and its greyed value is not read.
      item.flags = platform::MenuSeparator;
    } else {
      item.text = row.text;
      if (row.greyed) item.flags |= platform::MenuGrayed;
    }
    // The bounds test comes first, so the last row does not read past the table; it can never be a
    // pop-up title.
    const bool popup = i + 1 < MAIN_MENU_ROW_COUNT && MAIN_MENU_ROWS[i + 1].depth > row.depth;
    // Created before the item is appended, because the item carries the handle of its sub-menu.
    if (popup) item.subMenu = platform::CreateMenu();
    platform::AppendMenuItem(menus.back(), item);
    // The pop-up is still empty when it is attached; the rows that follow fill it through this
    // copy of the handle, which has to refer to the same menu as the one in the item.
    if (popup) menus.push_back(item.subMenu);
  }
  // The bar is still at the bottom: depths start at 0, so the resize keeps at least one entry.
  return menus.front();
}

platform::AcceleratorTable LoadMainAccelerators() {
  platform::AcceleratorTable table;
  // Both characters send the same command as the last menu row. Keys such as F5 that the menu
  // texts mention have no entry in this table.
  table.entries.push_back({U'?', true, platform::AccelAlt, CMD_VERSION});
  table.entries.push_back({U'/', true, platform::AccelAlt, CMD_VERSION});
  return table;
}
