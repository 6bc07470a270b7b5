// Menus shown from the layer's menu data: the menu bar with pop-ups filled
// as they open, text pop-up menus, and the palette pop-up of bitmap items in
// columns.
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <vector>

#include "platform/menu.h"
#include "platform/qt/qt_internal.h"

namespace platform::qt {
namespace {

using ChoiceHandler = std::function<void(uint32_t id)>;

// Copies the items out by position. One that GetMenuItem cannot read is skipped, so an index here
// can differ from the item's position in the menu.
std::vector<MenuItem> ItemsOf(MenuHandle menu) {
  std::vector<MenuItem> items;
  int count = MenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MenuItem item;
    if (GetMenuItem(menu, ByPosition(static_cast<uint32_t>(i)), &item)) items.push_back(item);
  }
  return items;
}

// Declared ahead because FillMenu and FillWhenShown call each other, once for each level of
// sub-menus.
void FillMenu(QMenu* menu, MenuHandle source, WindowHandle window, ChoiceHandler chosen);

// Fills the Qt menu from the menu data each time it opens, so marks and
// texts changed meanwhile show.
void FillWhenShown(QMenu* menu, MenuHandle source, WindowHandle window, ChoiceHandler chosen) {
  // The handle is captured, not the items, so each opening reads the data anew. With the menu as
  // context object, the connection ends when the menu does.
  QObject::connect(menu, &QMenu::aboutToShow, menu,
                   [menu, source, window, chosen] { FillMenu(menu, source, window, chosen); });
}

void FillMenu(QMenu* menu, MenuHandle source, WindowHandle window, ChoiceHandler chosen) {
  // clear() removes the actions but not the sub-menu objects, which are children of this menu and
  // would pile up with each opening. Deeper levels go with their parents.
  for (QMenu* old : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
  menu->clear();
  for (const MenuItem& item : ItemsOf(source)) {
    if (item.flags & MenuSeparator) {
      menu->addSeparator();
      continue;
    }
    bool enabled = !(item.flags & MenuGrayed);
    if (item.subMenu) {
      // The sub-menu is left empty here and filled by its own aboutToShow, so a menu tree is read
      // one level at a time, as far as the user opens it.
      auto* sub = new QMenu(ToQt(item.text), menu);
      sub->menuAction()->setEnabled(enabled);
      menu->addMenu(sub);
      FillWhenShown(sub, item.subMenu, window, chosen);
      continue;
    }
    QAction* action = menu->addAction(ToQt(item.text));
    action->setEnabled(enabled);
    // Only a checked item is made checkable. Qt therefore does not toggle a mark on an unchecked
    // item when it is clicked; marks come from the menu data at the next fill.
    if (item.flags & MenuChecked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // A copy for the lambdas, since the item list is gone once this loop ends.
    uint32_t id = item.id;
    QObject::connect(action, &QAction::triggered, menu, [id, chosen] { Deliver([id, chosen] { chosen(id); }); });
    QObject::connect(action, &QAction::hovered, menu,
                     [window, id] { Deliver([window, id] { ReportMenuSelect(window, id); }); });
  }
}

// ---------------------------------------------------------------- palette pop-up

// A pop-up of bitmap (or text) items laid out in columns: a column break
// starts a new column with a dividing bar, a separator is a thin gap line.
class PalettePopup : public QWidget {
 public:
  PalettePopup(std::vector<MenuItem> items, WindowHandle window)
      : QWidget(nullptr, Qt::Popup), items_(std::move(items)), window_(window) {
    // Without tracking, moves arrive only while a button is held, and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
    // RunPopupMenu keeps the pop-up on its stack and reads chosen() after it has closed, so
    // closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    LayOut();
  }
  // Stays 0 when the pop-up closes without a choice. Choosable refuses items with id 0, so the two
  // cases cannot be confused.
  uint32_t chosen() const { return chosen_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int x : bars_) painter.drawLine(x, kMargin, x, height() - kMargin);
    for (size_t i = 0; i < items_.size(); ++i) {
      const MenuItem& item = items_[i];
      const QRect& r = cells_[i];
      if (item.flags & MenuSeparator) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
        continue;
      }
      bool grayed = (item.flags & MenuGrayed) != 0;
      if (static_cast<int>(i) == hovered_ && !grayed) painter.fillRect(r, palette().color(QPalette::Highlight));
      if (item.flags & MenuChecked) {
        painter.setPen(palette().color(QPalette::Dark));
        // drawRect with a thin pen covers one pixel more than the rectangle's size. In a 40 by 38
        // cell this gives a 38 by 36 outline, one pixel inside each edge.
        painter.drawRect(r.adjusted(1, 1, -2, -2));
      }
      QColor ink = grayed ? palette().color(QPalette::Disabled, QPalette::WindowText)
                          : (static_cast<int>(i) == hovered_ ? palette().color(QPalette::HighlightedText)
                                                              : palette().color(QPalette::WindowText));
      MenuBitmap bitmap;
      // An item whose bitmap cannot be fetched falls back to its text, in a cell still sized for a
      // bitmap.
      if (item.bitmap && GetMenuBitmap(item.bitmap, &bitmap)) {
        QPoint origin = r.topLeft() + QPoint((r.width() - 32) / 2, (r.height() - 32) / 2);
        painter.setPen(ink);
        for (int y = 0; y < 32; ++y) {
          for (int x = 0; x < 32; ++x) {
            // The top bit of a row is its leftmost pixel: x = 0 tests 0x80000000 and x = 31 tests
            // 1. Clear bits leave the background or highlight visible.
            if (bitmap.rows[y] & (0x80000000u >> x)) painter.drawPoint(origin + QPoint(x, y));
          }
        }
      } else {
        painter.setPen(ink);
        painter.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::TextShowMnemonic, ToQt(item.text));
      }
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    int at = ItemAt(event->position().toPoint());
    // Moves within one item neither repaint nor report. Moving to a place without a choosable item
    // gives -1, which removes the highlight and reports nothing.
    if (at == hovered_) return;
    hovered_ = at;
    update();
    if (at >= 0) {
      // Locals, so that the lambda holds values and not a pointer to this pop-up.
      WindowHandle window = window_;
      uint32_t id = items_[at].id;
      Deliver([window, id] { ReportMenuSelect(window, id); });
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!rect().contains(event->position().toPoint())) {
      close();
      return;
    }
    int at = ItemAt(event->position().toPoint());
    // A release on a separator, a grayed item or the margin leaves the pop-up open; only one
    // outside the widget dismisses it.
    if (at < 0) return;
    chosen_ = items_[at].id;
    close();
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) close();
  }

 private:
  static constexpr int kMargin = 3;
  static constexpr int kSeparator = 7;

  // Items with a sub-menu are drawn like others but cannot be picked, as this pop-up opens no
  // further level.
  bool Choosable(const MenuItem& item) const {
    return !(item.flags & (MenuSeparator | MenuGrayed)) && !item.subMenu && item.id != 0;
  }

  int ItemAt(QPoint p) const {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (cells_[i].contains(p) && Choosable(items_[i])) return static_cast<int>(i);
    }
    return -1;
  }

  QSize ItemSize(const MenuItem& item) const {
    // Room for a 32 by 32 bitmap with 4 pixels at each side and 3 above and below.
    if (item.bitmap) return QSize(40, 38);
    return QSize(fontMetrics().horizontalAdvance(ToQt(item.text)) + 24, fontMetrics().height() + 8);
  }

  // Sets the cells, the bars and the widget's size. Two columns of one bitmap each: the first cell
  // starts at x = 3 and ends the column at 43, the bar stands at 45, the second cell starts at 48,
  // and the widget becomes 91 by 44.
  void LayOut() {
    // Columns first: their widths are those of their widest item.
    std::vector<std::vector<size_t>> columns(1);
    for (size_t i = 0; i < items_.size(); ++i) {
      // A break on the very first item opens no second column, so no column is ever empty.
      if ((items_[i].flags & MenuColumnBreak) && !columns.back().empty()) columns.emplace_back();
      columns.back().push_back(i);
    }
    cells_.assign(items_.size(), QRect());
    int x = kMargin;
    int tallest = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) {
        bars_.push_back(x + 2);
        x += 5;
      }
      int width = 0;
      for (size_t i : columns[c]) width = std::max(width, ItemSize(items_[i]).width());
      int y = kMargin;
      for (size_t i : columns[c]) {
        int h = (items_[i].flags & MenuSeparator) ? kSeparator : ItemSize(items_[i]).height();
        cells_[i] = QRect(x, y, width, h);
        y += h;
      }
      tallest = std::max(tallest, y);
      x += width;
    }
    resize(x + kMargin, tallest + kMargin);
  }

  std::vector<MenuItem> items_;
  // Parallel to items_: cells_[i] is the place of items_[i], for painting and hit testing alike.
  std::vector<QRect> cells_;
  std::vector<int> bars_;
  WindowHandle window_;
  int hovered_ = -1;
  uint32_t chosen_ = 0;
};

// Looks at this level only; bitmaps inside sub-menus do not count.
bool NeedsPalette(const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.bitmap || (item.flags & MenuColumnBreak)) return true;
  }
  return false;
}

}  // namespace

void RebuildMenuBar(NativeWindow& w) {
  QMenuBar* bar = w.menuBar;
  MenuHandle source = GetWindowMenu(w.handle);
  std::vector<MenuItem> items = source ? ItemsOf(source) : std::vector<MenuItem>();
  // Same titles over the same pop-ups: update in place, so that an open pop-up survives.
  QList<QAction*> actions = bar->actions();
  bool same = actions.size() == static_cast<qsizetype>(items.size());
  for (qsizetype i = 0; same && i < actions.size(); ++i) {
    // The identity of an entry is its sub-menu handle and id, as stored on the action at the last
    // rebuild. Text and graying are not compared, since the in-place update refreshes them.
    same = actions[i]->property("vornakMenu").toUInt() == items[i].subMenu &&
           actions[i]->property("vornakItem").toUInt() == items[i].id;
  }
  if (same) {
    for (qsizetype i = 0; i < actions.size(); ++i) {
      actions[i]->setText(ToQt(items[i].text));
      actions[i]->setEnabled(!(items[i].flags & MenuGrayed));
    }
  } else {
    for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    bar->clear();
    WindowHandle window = w.handle;
    // Captures the window handle by value, so the copies kept by the actions do not depend on w.
    ChoiceHandler chosen = [window](uint32_t id) { ReportMenuChoice(window, id); };
    for (const MenuItem& item : items) {
      QAction* action = nullptr;
      if (item.flags & MenuSeparator) {
        action = bar->addSeparator();
      } else if (item.subMenu) {
        auto* menu = new QMenu(ToQt(item.text), bar);
        FillWhenShown(menu, item.subMenu, window, chosen);
        action = bar->addMenu(menu);
      } else {
        action = bar->addAction(ToQt(item.text));
        uint32_t id = item.id;
        QObject::connect(action, &QAction::triggered, bar, [id, chosen] { Deliver([id, chosen] { chosen(id); }); });
      }
      action->setEnabled(!(item.flags & MenuGrayed));
      action->setProperty("vornakMenu", item.subMenu);
      action->setProperty("vornakItem", item.id);
    }
  }
  bar->setVisible(source != 0);
}

// Waits in ServeUntil until the pop-up is gone, then returns the chosen id, or 0 for an empty menu
// or a dismissed pop-up.
uint32_t RunPopupMenu(MenuHandle menu, WindowHandle owner, Point screen) {
  std::vector<MenuItem> items = ItemsOf(menu);
  if (items.empty()) return 0;
  QPoint at(screen.x, screen.y);
  if (NeedsPalette(items)) {
    PalettePopup popup(items, owner);
    popup.move(at);
    popup.show();
    ServeUntil([&popup] { return !popup.isVisible(); });
    return popup.chosen();
  }
  uint32_t chosen = 0;
  bool closed = false;
  // The QPointer turns null if the menu is deleted elsewhere during the wait. That ends the wait
  // too, and the delete below then does nothing.
  QPointer<QMenu> popup = new QMenu();
  FillMenu(popup, menu, owner, [&chosen](uint32_t id) { chosen = id; });
  QObject::connect(popup, &QMenu::aboutToHide, popup, [&closed] { closed = true; });
  popup->popup(at);
  // A choice is reported inside the same event that hides the pop-up.
  ServeUntil([&closed, &popup] { return closed || !popup; });
  delete popup;
  return chosen;
}

}  // namespace platform::qt
