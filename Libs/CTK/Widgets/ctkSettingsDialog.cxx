/*
 * Links a tree of titles to a stack of pages: a map from tree item to panel is the shared state
 * that both selection and the bulk operations use. Selecting an item, by mouse or by code, goes
 * through the tree's currentItemChanged signal, which switches the stack and refits the page area.
 * Buttons arrive in one slot that leads to accept, reject or reset. Applying, resetting and
 * reloading are handed on to the panels, and their change signals are passed on as the dialog's
 * own.
 */
#include "ctkSettingsDialog.h"

#include "ctkMessageBox.h"
#include "ctkSettingsPanel.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

class ctkSettingsDialogPrivate
{
  Q_DECLARE_PUBLIC(ctkSettingsDialog);

protected:
  ctkSettingsDialog* const q_ptr;

public:
  explicit ctkSettingsDialogPrivate(ctkSettingsDialog& object)
    : q_ptr(&object)
  {
  }
  void init();
  QTreeWidgetItem* item(ctkSettingsPanel* panel) const;
  void showOnlyCurrentPage();

  QTreeWidget* SettingsTreeWidget = nullptr;
  QStackedWidget* SettingsStackedWidget = nullptr;
  QScrollArea* SettingsScrollArea = nullptr;
  QDialogButtonBox* SettingsButtonBox = nullptr;
  // Not owned; the pointer turns null by itself if the settings object is destroyed elsewhere.
  QPointer<QSettings> Settings;
  // Sorted by item address, so iterating over it follows neither the tree order nor the order of
  // adding.
  QMap<QTreeWidgetItem*, ctkSettingsPanel*> Panels;
};

void ctkSettingsDialogPrivate::init()
{
  Q_Q(ctkSettingsDialog);
  q->setWindowTitle(ctkSettingsDialog::tr("Settings"));
  SettingsTreeWidget = new QTreeWidget(q);
  SettingsTreeWidget->setObjectName(QStringLiteral("SettingsTreeWidget"));
  SettingsTreeWidget->setHeaderHidden(true);
  SettingsTreeWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  SettingsStackedWidget = new QStackedWidget(q);
  SettingsStackedWidget->setObjectName(QStringLiteral("SettingsStackedWidget"));
  SettingsButtonBox =
    new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, q);
  SettingsButtonBox->setObjectName(QStringLiteral("SettingsButtonBox"));
  // The button exists from the start and is only hidden, so setResetButton merely has to toggle
  // its visibility.
  SettingsButtonBox->button(QDialogButtonBox::Reset)->setVisible(false);

  // The pages scroll, so that a long page (advanced options shown) never
  // makes the dialog taller than the screen.
  SettingsScrollArea = new QScrollArea(q);
  SettingsScrollArea->setObjectName(QStringLiteral("SettingsScrollArea"));
  // Lets the scroll area stretch the stack to the room it has; otherwise the stack would keep its
  // own size.
  SettingsScrollArea->setWidgetResizable(true);
  SettingsScrollArea->setFrameShape(QFrame::NoFrame);
  SettingsScrollArea->setWidget(SettingsStackedWidget);

  QHBoxLayout* top = new QHBoxLayout;
  top->addWidget(SettingsTreeWidget, 1);
  top->addWidget(SettingsScrollArea, 3);
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->addLayout(top);
  layout->addWidget(SettingsButtonBox);

  QObject::connect(SettingsTreeWidget, &QTreeWidget::currentItemChanged, q, &ctkSettingsDialog::onCurrentItemChanged);
  // Only clicked is connected, not the box's accepted and rejected signals, so one press of OK or
  // Cancel runs its handler once.
  QObject::connect(SettingsButtonBox, &QDialogButtonBox::clicked, q, &ctkSettingsDialog::onDialogButtonClicked);
}

// Searches the map by value, in time linear in the number of panels, and gives null for a panel
// that was not added.
QTreeWidgetItem* ctkSettingsDialogPrivate::item(ctkSettingsPanel* panel) const
{
  return Panels.key(panel, nullptr);
}

// Must run again whenever the current page or the set of pages changes, as the size policies and
// the minimum width both depend on them.
void ctkSettingsDialogPrivate::showOnlyCurrentPage()
{
  // The stack asks only for the room of the page shown (hidden pages are
  // ignored in its size), and the pages' area is at least as wide as that
  // page, so that only its height scrolls.
  QWidget* current = SettingsStackedWidget->currentWidget();
  for (int i = 0; i < SettingsStackedWidget->count(); ++i)
  {
    QWidget* page = SettingsStackedWidget->widget(i);
    page->setSizePolicy(page == current ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                        : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
  }
  SettingsStackedWidget->adjustSize();
  const int pageWidth = current ? current->minimumSizeHint().width() : 0;
  // Room for the vertical scroll bar is added up front, so its appearance does not cut into the
  // page: a page at least 300 wide with a bar of 16 gives 316.
  SettingsScrollArea->setMinimumWidth(pageWidth + SettingsScrollArea->verticalScrollBar()->sizeHint().width());
}

//-----------------------------------------------------------------------------
ctkSettingsDialog::ctkSettingsDialog(QWidget* parent)
  : QDialog(parent)
  , d_ptr(new ctkSettingsDialogPrivate(*this))
{
  Q_D(ctkSettingsDialog);
  d->init();
}

ctkSettingsDialog::~ctkSettingsDialog() = default;

QSettings* ctkSettingsDialog::settings() const
{
  Q_D(const ctkSettingsDialog);
  return d->Settings;
}

// Panels added later receive the same object in addPanel.
void ctkSettingsDialog::setSettings(QSettings* settings)
{
  Q_D(ctkSettingsDialog);
  d->Settings = settings;
  for (ctkSettingsPanel* panel : d->Panels)
  {
    panel->setSettings(settings);
  }
}

void ctkSettingsDialog::addPanel(ctkSettingsPanel* panel, ctkSettingsPanel* parentPanel)
{
  addPanel(panel->windowTitle(), QIcon(), panel, parentPanel);
}

void ctkSettingsDialog::addPanel(const QString& label, ctkSettingsPanel* panel, ctkSettingsPanel* parentPanel)
{
  addPanel(label, QIcon(), panel, parentPanel);
}

// The other overloads end here. A parent panel that is not in the dialog is treated like none, and
// the new entry goes to the top level.
void ctkSettingsDialog::addPanel(const QString& label, const QIcon& icon, ctkSettingsPanel* panel,
  ctkSettingsPanel* parentPanel)
{
  Q_D(ctkSettingsDialog);
  if (!panel)
  {
    qWarning("ctkSettingsDialog::addPanel: null panel");
    return;
  }
  QTreeWidgetItem* parentItem = parentPanel ? d->item(parentPanel) : nullptr;
  QTreeWidgetItem* newPanelItem = new QTreeWidgetItem(QStringList(label));
  newPanelItem->setIcon(0, icon);
  if (parentItem)
  {
    parentItem->addChild(newPanelItem);
    parentItem->setExpanded(true);
  }
  else
  {
    d->SettingsTreeWidget->addTopLevelItem(newPanelItem);
  }
  // The map entry and the stack page must exist before the item can become current, because
  // onCurrentItemChanged looks the panel up and shows its page.
  d->Panels[newPanelItem] = panel;
  // The stack becomes the panel's parent and so deletes it along with the dialog.
  d->SettingsStackedWidget->addWidget(panel);
  // Gives the new page the ignored size policy unless it is the one shown.
  d->showOnlyCurrentPage();
  if (d->Settings)
  {
    panel->setSettings(d->Settings);
  }
  connect(panel, &ctkSettingsPanel::settingChanged, this, &ctkSettingsDialog::onSettingChanged);
  // The first panel added becomes the selected one; later ones leave the selection alone.
  if (!d->SettingsTreeWidget->currentItem())
  {
    d->SettingsTreeWidget->setCurrentItem(newPanelItem);
  }
}

// Matches the whole label at any depth of the tree; when several entries share a label, the first
// one found is returned.
ctkSettingsPanel* ctkSettingsDialog::panel(const QString& label) const
{
  Q_D(const ctkSettingsDialog);
  const QList<QTreeWidgetItem*> items = d->SettingsTreeWidget->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
  return items.isEmpty() ? nullptr : d->Panels.value(items.first(), nullptr);
}

ctkSettingsPanel* ctkSettingsDialog::currentPanel() const
{
  Q_D(const ctkSettingsDialog);
  // Null while the stack is empty.
  return qobject_cast<ctkSettingsPanel*>(d->SettingsStackedWidget->currentWidget());
}

QList<ctkSettingsPanel*> ctkSettingsDialog::panels() const
{
  Q_D(const ctkSettingsDialog);
  return d->Panels.values();
}

void ctkSettingsDialog::setCurrentPanel(ctkSettingsPanel* panel)
{
  Q_D(ctkSettingsDialog);
  QTreeWidgetItem* item = d->item(panel);
  if (!item)
  {
    qWarning("ctkSettingsDialog::setCurrentPanel: the panel is not in the dialog");
    return;
  }
  // Only the tree is changed here; its signal makes onCurrentItemChanged switch the page, which
  // keeps tree and stack in step.
  d->SettingsTreeWidget->setCurrentItem(item);
}

void ctkSettingsDialog::setCurrentPanel(const QString& label)
{
  ctkSettingsPanel* found = panel(label);
  if (!found)
  {
    qWarning() << "ctkSettingsDialog::setCurrentPanel: no panel titled" << label;
    return;
  }
  setCurrentPanel(found);
}

bool ctkSettingsDialog::resetButton() const
{
  Q_D(const ctkSettingsDialog);
  // Asks whether the button would be visible if the dialog were, so the answer is right even
  // before the dialog is shown.
  return d->SettingsButtonBox->button(QDialogButtonBox::Reset)->isVisibleTo(const_cast<ctkSettingsDialog*>(this));
}

void ctkSettingsDialog::setResetButton(bool show)
{
  Q_D(ctkSettingsDialog);
  d->SettingsButtonBox->button(QDialogButtonBox::Reset)->setVisible(show);
}

QStringList ctkSettingsDialog::changedRestartRequiredLabels() const
{
  Q_D(const ctkSettingsDialog);
  QStringList labels;
  for (ctkSettingsPanel* panel : d->Panels)
  {
    for (const QString& key : panel->changedSettings())
    {
      if (panel->settingOptions(key) & ctkSettingsPanel::OptionRequireRestart)
      {
        const QString label = panel->settingLabel(key);
        // A setting without a label is listed by its key, so it still shows up in the restart
        // question.
        labels << (label.isEmpty() ? key : label);
      }
    }
  }
  return labels;
}

void ctkSettingsDialog::applySettings()
{
  Q_D(ctkSettingsDialog);
  for (ctkSettingsPanel* panel : d->Panels)
  {
    panel->applySettings();
  }
}

void ctkSettingsDialog::resetSettings()
{
  Q_D(ctkSettingsDialog);
  for (ctkSettingsPanel* panel : d->Panels)
  {
    panel->resetSettings();
  }
}

void ctkSettingsDialog::restoreDefaultSettings()
{
  Q_D(ctkSettingsDialog);
  for (ctkSettingsPanel* panel : d->Panels)
  {
    panel->restoreDefaultSettings();
  }
}

void ctkSettingsDialog::reloadSettings()
{
  Q_D(ctkSettingsDialog);
  for (ctkSettingsPanel* panel : d->Panels)
  {
    panel->reloadSettings();
  }
}

void ctkSettingsDialog::accept()
{
  // Collected before applying, since the list is built from the panels' pending changes. The
  // question comes after QDialog::accept(), so the settings are already applied whichever answer
  // is given.
  const QStringList restartLabels = changedRestartRequiredLabels();
  applySettings();
  QDialog::accept();
  if (!restartLabels.isEmpty() && confirmRestart(restartLabels))
  {
    emit restartRequested();
  }
}

void ctkSettingsDialog::reject()
{
  // Panels go back to their earlier values before the dialog closes, so abandoned edits are not
  // there when it is opened again.
  resetSettings();
  QDialog::reject();
}

bool ctkSettingsDialog::confirmRestart(const QStringList& settingLabels)
{
  ctkMessageBox box(this);
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(tr("Restart required"));
  box.setText(tr("The application must be restarted for these settings to take effect:"));
  box.setInformativeText(settingLabels.join(QLatin1Char('\n')));
  QPushButton* restartButton = box.addButton(tr("Restart now"), QMessageBox::YesRole);
  box.addButton(tr("Later"), QMessageBox::NoRole);
  box.setDefaultButton(restartButton);
  box.exec();
  // Anything but the restart button, including closing the box, counts as no.
  return box.clickedButton() == restartButton;
}

void ctkSettingsDialog::onSettingChanged(const QString& key, const QVariant& value)
{
  emit settingChanged(key, value);
}

void ctkSettingsDialog::onCurrentItemChanged(QTreeWidgetItem* currentItem, QTreeWidgetItem*)
{
  Q_D(ctkSettingsDialog);
  // The current item can be null, for instance when the tree is emptied; the lookup then gives
  // null and the page stays as it is.
  ctkSettingsPanel* panel = d->Panels.value(currentItem, nullptr);
  if (panel)
  {
    d->SettingsStackedWidget->setCurrentWidget(panel);
    d->showOnlyCurrentPage();
  }
}

void ctkSettingsDialog::onDialogButtonClicked(QAbstractButton* button)
{
  Q_D(ctkSettingsDialog);
  switch (d->SettingsButtonBox->standardButton(button))
  {
    case QDialogButtonBox::Ok: accept(); break;
    case QDialogButtonBox::Cancel: reject(); break;
    case QDialogButtonBox::Reset: resetSettings(); break;
    default: break;
  }
}

QSize ctkSettingsDialog::minimumSizeHint() const
{
  Q_D(const ctkSettingsDialog);
  // The scroll area's minimum width follows the current page, so this hint does too: 316 there
  // asks for a width of at least 466.
  return QDialog::minimumSizeHint().expandedTo(QSize(d->SettingsScrollArea->minimumWidth() + 150, 60));
}

// Fits the page first, because the size hint read below depends on it, then limits the size, then
// moves the frame onto the screen if it sticks out.
void ctkSettingsDialog::showEvent(QShowEvent* event)
{
  Q_D(ctkSettingsDialog);
  d->showOnlyCurrentPage();
  QScreen* screen = this->screen();
  if (!screen && this->parentWidget())
  {
    screen = this->parentWidget()->screen();
  }
  if (screen)
  {
    // The frame adds its title bar and borders around the dialog's own area.
    const QRect available = screen->availableGeometry();
    const QSize frameExtra = this->frameGeometry().size() - this->geometry().size();
    const QSize room = available.size() - frameExtra;
    // WA_Resized tells that a size was set explicitly, and that size is kept; otherwise the hint
    // is used. The resize below sets the attribute too, so later showings start from the size
    // reached here.
    QSize size = this->size().isValid() && this->testAttribute(Qt::WA_Resized) ? this->size() : this->sizeHint();
    // On an available area of 1280 by 720 with a frame adding 2 by 30, the room is 1278 by 690, so
    // a wish for 900 by 1000 becomes 900 by 690. The minimum size is applied last and wins over
    // the room.
    size = size.boundedTo(room).expandedTo(this->minimumSize());
    this->resize(size);
    QRect frame(this->frameGeometry().topLeft(), size + frameExtra);
    if (!available.contains(frame))
    {
      // The inner qMax keeps the upper bound from falling below the lower one when the frame is
      // larger than the screen; the left and top edges then line up with the available area. The +
      // 1 is needed because QRect's right() and bottom() are the last pixel inside.
      frame.moveLeft(
        qBound(available.left(), frame.left(), qMax(available.left(), available.right() - frame.width() + 1)));
      frame.moveTop(
        qBound(available.top(), frame.top(), qMax(available.top(), available.bottom() - frame.height() + 1)));
      this->move(frame.topLeft());
    }
  }
  QDialog::showEvent(event);
}
