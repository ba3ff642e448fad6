/*
 * Shows a QMenu through a combo box and lets its entries be found by typing. Opening the combo box
 * pops up the menu, and a triggered entry comes back through QMenu::triggered to
 * onActionSelected(), which shows its title and emits actionChanged(). The search field offers the
 * collected titles through a completer; a chosen title goes to triggerEntry(), which triggers the
 * action and so joins the same path. An event filter on the menu and its submenus keeps the title
 * list current, either at once or by marking it stale until searchModel() runs.
 */
#include "ctkMenuComboBox.h"

#include "ctkComboBox.h"

#include <QAction>
#include <QAbstractItemView>
#include <QActionEvent>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

namespace
{
/// The combo box inside: its list is the menu.
class ctkMenuComboBoxInternal : public ctkComboBox
{
public:
  explicit ctkMenuComboBoxInternal(ctkMenuComboBox* owner)
    : ctkComboBox(owner)
    , Owner(owner)
  {
  }
  // Replaces the combo box's own list: the base class popup is not opened, and without a menu
  // nothing opens and popupShown is not emitted.
  void showPopup() override
  {
    QMenu* menu = Owner->menu();
    if (!menu)
    {
      return;
    }
    // The menu is at least as wide as the combo box, and wider when its entries need it.
    menu->setMinimumWidth(width());
    menu->popup(mapToGlobal(rect().bottomLeft()));
    // The signal is looked up by name at run time, so renaming popupShown would still compile but
    // stop it from being emitted.
    QMetaObject::invokeMethod(Owner, "popupShown");
  }
  void hidePopup() override
  {
    if (QMenu* menu = Owner->menu())
    {
      menu->hide();
    }
    ctkComboBox::hidePopup();
  }

private:
  // Also the parent widget, so it outlives this combo box.
  ctkMenuComboBox* Owner;
};
} // namespace

class ctkMenuComboBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkMenuComboBox);

protected:
  ctkMenuComboBox* const q_ptr;

public:
  explicit ctkMenuComboBoxPrivate(ctkMenuComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  void collectActions(QMenu* menu, QList<QAction*>& actions) const;
  QAction* actionByTitle(const QString& text) const;
  void watchMenu(QMenu* menu, bool watch);
  void setCurrentAction(QAction* action);
  /// The menu's entries changed: the search list follows at once while the
  /// search field is shown, else when it is next needed (a menu filled one
  /// entry at a time would otherwise list all its entries again for each).
  void menuChanged();
  /// The search list, brought up to date first.
  QStringListModel* searchModel();

  ctkComboBox* MenuComboBox = nullptr;
  QToolButton* SearchButton = nullptr;
  QCompleter* Completer = nullptr;
  QStringListModel* CompleterModel = nullptr;
  // Not owned: it turns null by itself when the menu is deleted elsewhere.
  QPointer<QMenu> Menu;
  // The entry shown, null when the default text and icon are shown instead.
  QPointer<QAction> SelectedAction;
  // Kept apart from the combo box's default text, which setCurrentAction() overwrites with the
  // title of the current entry.
  QString DefaultText;
  QIcon DefaultIcon;
  ctkMenuComboBox::EditableBehavior EditBehavior = ctkMenuComboBox::EditableOnPopup;
  // Menus that carry the event filter, so that setMenu() can detach them; a menu deleted meanwhile
  // leaves a null pointer, which watchMenu() skips.
  QList<QPointer<QMenu>> WatchedMenus;
  bool SearchListStale = false;
};

void ctkMenuComboBoxPrivate::init()
{
  Q_Q(ctkMenuComboBox);
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MenuComboBox = new ctkMenuComboBoxInternal(q);
  MenuComboBox->setObjectName(QStringLiteral("MenuComboBox"));
  MenuComboBox->setMinimumContentsLength(12);
  MenuComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  MenuComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The current entry is displayed as the combo box's default text, not as an item of its list;
  // setComboBoxEditable() turns this off while the search field is shown.
  MenuComboBox->forceDefault(true);
  SearchButton = new QToolButton(q);
  SearchButton->setObjectName(QStringLiteral("SearchButton"));
  SearchButton->setIcon(q->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  SearchButton->setToolTip(ctkMenuComboBox::tr("Search"));
  SearchButton->setAutoRaise(true);
  layout->addWidget(MenuComboBox);
  layout->addWidget(SearchButton);
  CompleterModel = new QStringListModel(q);
  Completer = new QCompleter(CompleterModel, q);
  Completer->setCaseSensitivity(Qt::CaseInsensitive);
  // Matching anywhere in the title and ignoring case lets "vol" find "Crop Volume".
  Completer->setFilterMode(Qt::MatchContains);
  Completer->setCompletionMode(QCompleter::PopupCompletion);
  // eventFilter() needs this to see the combo box gain focus for EditableOnFocus.
  MenuComboBox->installEventFilter(q);
  q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QObject::connect(SearchButton, &QToolButton::clicked, q, [q]() { q->setComboBoxEditable(true); });
  QObject::connect(Completer, QOverload<const QString&>::of(&QCompleter::activated), q,
    [q](const QString& text) { q->triggerEntry(text); });
}

// Appends the entries depth first, so those of a submenu stand where the submenu stands in its
// parent. An action that opens a submenu is not listed itself.
void ctkMenuComboBoxPrivate::collectActions(QMenu* menu, QList<QAction*>& actions) const
{
  if (!menu)
  {
    return;
  }
  for (QAction* action : menu->actions())
  {
    if (action->menu())
    {
      collectActions(action->menu(), actions);
    }
    else if (!action->isSeparator() && action->isVisible() && !action->text().isEmpty())
    {
      actions << action;
    }
  }
}

// Searches the menu afresh instead of the completer's list; when two entries share a title, the
// first in menu order is returned.
QAction* ctkMenuComboBoxPrivate::actionByTitle(const QString& text) const
{
  QList<QAction*> actions;
  collectActions(Menu, actions);
  for (QAction* action : actions)
  {
    // Mnemonic marks are dropped, so "&Open" is found as "Open". rebuildCompleter() must strip
    // titles in the same way, or a title picked from the completer would find no action.
    if (QString(action->text()).remove(QLatin1Char('&')) == text)
    {
      return action;
    }
  }
  return nullptr;
}

void ctkMenuComboBoxPrivate::menuChanged()
{
  Q_Q(ctkMenuComboBox);
  if (this->MenuComboBox->isEditable())
  {
    q->rebuildCompleter();
  }
  else
  {
    this->SearchListStale = true;
  }
}

QStringListModel* ctkMenuComboBoxPrivate::searchModel()
{
  Q_Q(ctkMenuComboBox);
  if (this->SearchListStale)
  {
    q->rebuildCompleter();
  }
  return this->CompleterModel;
}

// Attaches or detaches a menu and, by recursion, its submenus. Each submenu needs its own filter
// because a change of its entries is reported to that submenu alone.
void ctkMenuComboBoxPrivate::watchMenu(QMenu* menu, bool watch)
{
  Q_Q(ctkMenuComboBox);
  if (!menu)
  {
    return;
  }
  if (watch)
  {
    // Connecting the top menu only keeps one triggered entry from being handled once per menu
    // level. The test relies on setMenu() having assigned Menu beforehand.
    if (menu == Menu)
    {
      // A menu also reports the entries triggered in its submenus.
      QObject::connect(menu, &QMenu::triggered, q, &ctkMenuComboBox::onActionSelected, Qt::UniqueConnection);
    }
    menu->installEventFilter(q);
    WatchedMenus << menu;
  }
  else
  {
    QObject::disconnect(menu, nullptr, q, nullptr);
    menu->removeEventFilter(q);
  }
  for (QAction* action : menu->actions())
  {
    if (action->menu())
    {
      watchMenu(action->menu(), watch);
    }
  }
}

void ctkMenuComboBoxPrivate::setCurrentAction(QAction* action)
{
  SelectedAction = action;
  if (action)
  {
    MenuComboBox->setDefaultText(QString(action->text()).remove(QLatin1Char('&')));
    MenuComboBox->setDefaultIcon(action->icon());
  }
  else
  {
    MenuComboBox->setDefaultText(DefaultText);
    MenuComboBox->setDefaultIcon(DefaultIcon);
  }
}

//-----------------------------------------------------------------------------
ctkMenuComboBox::ctkMenuComboBox(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkMenuComboBoxPrivate(*this))
{
  Q_D(ctkMenuComboBox);
  d->init();
}

ctkMenuComboBox::~ctkMenuComboBox() = default;

void ctkMenuComboBox::setMenu(QMenu* menu)
{
  Q_D(ctkMenuComboBox);
  // Setting the same menu again keeps the entry currently shown.
  if (menu == d->Menu)
  {
    return;
  }
  for (const QPointer<QMenu>& watched : d->WatchedMenus)
  {
    d->watchMenu(watched, false);
  }
  d->WatchedMenus.clear();
  // Must come before watchMenu(), which compares against Menu to decide where to connect
  // triggered.
  d->Menu = menu;
  d->watchMenu(menu, true);
  d->menuChanged();
  clearActiveAction();
}

QMenu* ctkMenuComboBox::menu() const
{
  Q_D(const ctkMenuComboBox);
  return d->Menu;
}

void ctkMenuComboBox::setDefaultText(const QString& text)
{
  Q_D(ctkMenuComboBox);
  d->DefaultText = text;
  // While an entry is shown the new text is only stored; clearActiveAction() brings it up later.
  if (!d->SelectedAction)
  {
    d->MenuComboBox->setDefaultText(text);
  }
}

QString ctkMenuComboBox::defaultText() const
{
  Q_D(const ctkMenuComboBox);
  return d->DefaultText;
}

void ctkMenuComboBox::setDefaultIcon(const QIcon& icon)
{
  Q_D(ctkMenuComboBox);
  d->DefaultIcon = icon;
  if (!d->SelectedAction)
  {
    d->MenuComboBox->setDefaultIcon(icon);
  }
}

QIcon ctkMenuComboBox::defaultIcon() const
{
  Q_D(const ctkMenuComboBox);
  return d->DefaultIcon;
}

void ctkMenuComboBox::setEditableBehavior(EditableBehavior edit)
{
  Q_D(ctkMenuComboBox);
  d->EditBehavior = edit;
  // Only Editable opens the search field at once; the other values close it if it is open.
  setComboBoxEditable(edit == Editable);
}

ctkMenuComboBox::EditableBehavior ctkMenuComboBox::editableBehavior() const
{
  Q_D(const ctkMenuComboBox);
  return d->EditBehavior;
}

void ctkMenuComboBox::setSearchIconVisible(bool state)
{
  Q_D(ctkMenuComboBox);
  d->SearchButton->setVisible(state);
}

bool ctkMenuComboBox::isSearchIconVisible() const
{
  Q_D(const ctkMenuComboBox);
  // Tells whether the button would show once this widget is shown, so the answer is right before
  // the window appears too.
  return d->SearchButton->isVisibleTo(const_cast<ctkMenuComboBox*>(this));
}

Qt::ToolButtonStyle ctkMenuComboBox::toolButtonStyle() const
{
  Q_D(const ctkMenuComboBox);
  return d->SearchButton->toolButtonStyle();
}

void ctkMenuComboBox::setToolButtonStyle(Qt::ToolButtonStyle style)
{
  Q_D(ctkMenuComboBox);
  d->SearchButton->setToolButtonStyle(style);
}

void ctkMenuComboBox::setMinimumContentsLength(int characters)
{
  Q_D(ctkMenuComboBox);
  d->MenuComboBox->setMinimumContentsLength(characters);
}

int ctkMenuComboBox::minimumContentsLength() const
{
  Q_D(const ctkMenuComboBox);
  return d->MenuComboBox->minimumContentsLength();
}

QComboBox* ctkMenuComboBox::menuComboInternal() const
{
  Q_D(const ctkMenuComboBox);
  return d->MenuComboBox;
}

QCompleter* ctkMenuComboBox::searchCompleter() const
{
  Q_D(const ctkMenuComboBox);
  // The title list is a cache, so refreshing it from a const method changes nothing the caller
  // set.
  const_cast<ctkMenuComboBoxPrivate*>(d)->searchModel();
  return d->Completer;
}

QStringList ctkMenuComboBox::searchableTitles() const
{
  Q_D(const ctkMenuComboBox);
  return const_cast<ctkMenuComboBoxPrivate*>(d)->searchModel()->stringList();
}

void ctkMenuComboBox::clearActiveAction()
{
  Q_D(ctkMenuComboBox);
  d->setCurrentAction(nullptr);
}

bool ctkMenuComboBox::triggerEntry(const QString& text)
{
  Q_D(ctkMenuComboBox);
  QAction* action = d->actionByTitle(text);
  if (!action)
  {
    return false;
  }
  // The field is closed before the action runs, so slots of the action find the combo box out of
  // search mode; onActionSelected() then has nothing left to close.
  if (d->EditBehavior != Editable)
  {
    setComboBoxEditable(false);
  }
  action->trigger();
  return true;
}

void ctkMenuComboBox::setComboBoxEditable(bool edit)
{
  Q_D(ctkMenuComboBox);
  if (edit == d->MenuComboBox->isEditable())
  {
    // Already searching: a further request just moves the focus back to the field.
    if (edit)
    {
      d->MenuComboBox->lineEdit()->setFocus();
    }
    return;
  }
  d->MenuComboBox->setEditable(edit);
  d->MenuComboBox->forceDefault(!edit);
  if (edit)
  {
    QLineEdit* lineEdit = d->MenuComboBox->lineEdit();
    lineEdit->clear();
    // Refreshes a stale list before the completer can offer it.
    d->searchModel();
    // Turning editing on creates a new line edit, so the completer and the connection below have
    // to be set up each time, and only after setEditable(true).
    d->MenuComboBox->setCompleter(d->Completer);
    connect(lineEdit, &QLineEdit::editingFinished, this, &ctkMenuComboBox::onEditingFinished);
    lineEdit->setFocus();
    lineEdit->selectAll();
  }
}

void ctkMenuComboBox::onActionSelected(QAction* action)
{
  Q_D(ctkMenuComboBox);
  if (!action || action->menu())
  {
    return;
  }
  d->setCurrentAction(action);
  // Covers an entry picked from the menu itself while the search field was open.
  if (d->EditBehavior != Editable && d->MenuComboBox->isEditable())
  {
    setComboBoxEditable(false);
  }
  emit actionChanged(action);
}

void ctkMenuComboBox::onEditingFinished()
{
  Q_D(ctkMenuComboBox);
  // The field may already be closed by triggerEntry(); lineEdit() is null then, so the test below
  // must not be reached.
  if (d->EditBehavior == Editable || !d->MenuComboBox->isEditable())
  {
    return;
  }
  // Leaving the search field without choosing goes back to showing the entry.
  if (!d->MenuComboBox->lineEdit()->hasFocus() && !d->Completer->popup()->isVisible())
  {
    setComboBoxEditable(false);
  }
}

void ctkMenuComboBox::rebuildCompleter()
{
  Q_D(ctkMenuComboBox);
  QList<QAction*> actions;
  d->collectActions(d->Menu, actions);
  QStringList titles;
  for (QAction* action : actions)
  {
    titles << QString(action->text()).remove(QLatin1Char('&'));
  }
  // Replacing the strings in the existing model keeps the completer attached to it.
  d->CompleterModel->setStringList(titles);
  d->SearchListStale = false;
}

bool ctkMenuComboBox::eventFilter(QObject* target, QEvent* event)
{
  Q_D(ctkMenuComboBox);
  if (target == d->MenuComboBox)
  {
    // Focus opens the search field in this mode alone; the event still goes on to the combo box.
    if (event->type() == QEvent::FocusIn && d->EditBehavior == EditableOnFocus)
    {
      setComboBoxEditable(true);
    }
  }
  else if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved ||
           event->type() == QEvent::ActionChanged)
  {
    // The menu changed: new entries become searchable.
    QMenu* menu = qobject_cast<QMenu*>(target);
    // A submenu added later gets its own filter here, otherwise entries added to it afterwards
    // would go unnoticed.
    if (menu && event->type() == QEvent::ActionAdded)
    {
      QAction* added = static_cast<QActionEvent*>(event)->action();
      if (added && added->menu())
      {
        d->watchMenu(added->menu(), true);
      }
    }
    // With the search field closed, adding 50 entries sets the stale flag 50 times and lists the
    // titles once, at the next search.
    d->menuChanged();
  }
  return QWidget::eventFilter(target, event);
}
