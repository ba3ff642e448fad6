/*
 * Drives playback and recording of a sequence browser node from a row of buttons, a rate box and
 * three keyboard shortcuts. Button signals and shortcuts call slots that change only the node; the
 * node's ModifiedEvent then runs updateWidgetFromKSDL, which copies node state back into the
 * controls with their signals blocked, so the two directions do not chase each other. Widgets also
 * share one process-wide list, from which updateShortcutOwner picks at most one to have its
 * shortcuts enabled. That choice is made again when a widget is created, shown, hidden or
 * destroyed.
 */
#include "qKSDLSequenceBrowserPlayWidget.h"

#include <vtkKSDLSequenceBrowserNode.h>

#include <vtkKSDLSequenceNode.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <vtkWeakPointer.h>

namespace
{
/// Every play widget alive, in the order they were last shown.
QList<QPointer<qKSDLSequenceBrowserPlayWidget>>& PlayWidgets()
{
  // Built on first call and shared by all instances. Entries are QPointers, which turn null once
  // their widget is gone, so null entries have to be purged before the list is dereferenced.
  static QList<QPointer<qKSDLSequenceBrowserPlayWidget>> widgets;
  return widgets;
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSequenceBrowserPlayWidgetPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSequenceBrowserPlayWidget);

public:
  qKSDLSequenceBrowserPlayWidgetPrivate(qKSDLSequenceBrowserPlayWidget& object)
    : q_ptr(&object)
  {
  }
  void setupUi(qKSDLSequenceBrowserPlayWidget* widget);
  // Creates a button as a child of the widget and appends it to horizontalLayout. The layout must
  // therefore exist already, and the order of calls is the order of the buttons in the row.
  QPushButton* makeButton(const char* name, const char* icon, const QString& toolTip, bool checkable);
  /// Replaces \a shortcut by one for \a keySequence calling \a slot.
  void replaceShortcut(QPointer<QShortcut>& shortcut, const QString& keySequence, const char* slot);
  // Static because it decides for all listed widgets at once, not for the one that triggered it.
  static void updateShortcutOwner();

  qKSDLSequenceBrowserPlayWidget* q_ptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QPushButton* pushButton_VcrFirst = nullptr;
  QPushButton* pushButton_VcrPrevious = nullptr;
  QPushButton* pushButton_VcrPlayPause = nullptr;
  QPushButton* pushButton_VcrNext = nullptr;
  QPushButton* pushButton_VcrLast = nullptr;
  QDoubleSpinBox* doubleSpinBox_VcrPlaybackRate = nullptr;
  QPushButton* pushButton_VcrLoop = nullptr;
  QPushButton* pushButton_VcrRecord = nullptr;
  QPushButton* pushButton_Snapshot = nullptr;

  // Holds only the caller's wish; the record and snapshot buttons also need a sequence node that
  // is recording before they show.
  bool RecordingControlsVisible = true;
  // These three defaults become real shortcuts when the constructor passes them through the public
  // setters.
  QString PlayPauseShortcut = "Ctrl+Shift+Down";
  QString PreviousFrameShortcut = "Ctrl+Shift+Left";
  QString NextFrameShortcut = "Ctrl+Shift+Right";
  // The shortcuts are children of the widget, which deletes them. QPointer lets replaceShortcut
  // delete one early and lets updateShortcutOwner test for one not created yet.
  QPointer<QShortcut> PlayPauseShortcutObject;
  QPointer<QShortcut> PreviousFrameShortcutObject;
  QPointer<QShortcut> NextFrameShortcutObject;
  // Written by updateShortcutOwner alone. It is kept here as well as in the shortcuts so that a
  // replacement shortcut starts in the right state.
  bool ShortcutsEnabled = false;
  // Does not keep the node alive and reads as null after the node is deleted, so each use has to
  // check it.
  vtkWeakPointer<vtkKSDLSequenceBrowserNode> BrowserNode;
};

//-----------------------------------------------------------------------------
QPushButton* qKSDLSequenceBrowserPlayWidgetPrivate::makeButton(const char* name, const char* icon,
  const QString& toolTip, bool checkable)
{
  Q_Q(qKSDLSequenceBrowserPlayWidget);
  QPushButton* button = new QPushButton(q);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setToolTip(toolTip);
  button->setCheckable(checkable);
  this->horizontalLayout->addWidget(button);
  return button;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidgetPrivate::setupUi(qKSDLSequenceBrowserPlayWidget* widget)
{
  widget->setWindowTitle("qKSDLSequenceBrowserPlayWidget");
  widget->resize(662, 82);
  // Width may grow or shrink, but Maximum stops the row from becoming taller than its size hint.
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // Has to come before the first makeButton call, which adds to this layout.
  this->horizontalLayout = new QHBoxLayout(widget);
  this->horizontalLayout->setObjectName("horizontalLayout");
  this->horizontalLayout->setContentsMargins(0, 0, 0, 0);
  // This private class has no tr() of its own, so the public class name is given as the
  // translation context, the same one that tr() uses in the shortcut setters.
  const char* context = "qKSDLSequenceBrowserPlayWidget";
  this->pushButton_VcrFirst = this->makeButton("pushButton_VcrFirst", ":/Icons/zrVcrFirst24.png",
    QCoreApplication::translate(context, "First frame"), false);
  this->pushButton_VcrPrevious = this->makeButton("pushButton_VcrPrevious", ":/Icons/zrVcrBack24.png",
    QCoreApplication::translate(context, "Previous frame"), false);
  this->pushButton_VcrPlayPause =
    this->makeButton("pushButton_VcrPlayPause", nullptr, QCoreApplication::translate(context, "Play/Pause"), true);
  // One checkable button serves both actions: unchecked (Off) shows the play icon, checked (On)
  // shows pause. makeButton takes a single icon file, hence the null passed above and the icon set
  // here.
  QIcon playPause;
  playPause.addFile(":/Icons/zrVcrPlay24.png", QSize(), QIcon::Normal, QIcon::Off);
  playPause.addFile(":/Icons/zrVcrPause24.png", QSize(), QIcon::Normal, QIcon::On);
  this->pushButton_VcrPlayPause->setIcon(playPause);
  this->pushButton_VcrNext = this->makeButton("pushButton_VcrNext", ":/Icons/zrVcrForward24.png",
    QCoreApplication::translate(context, "Next frame"), false);
  this->pushButton_VcrLast = this->makeButton("pushButton_VcrLast", ":/Icons/zrVcrLast24.png",
    QCoreApplication::translate(context, "Last frame"), false);
  this->doubleSpinBox_VcrPlaybackRate = new QDoubleSpinBox(widget);
  this->doubleSpinBox_VcrPlaybackRate->setObjectName("doubleSpinBox_VcrPlaybackRate");
  // One decimal means the box rounds what it is given: a node rate of 29.97 is shown as 30.0.
  this->doubleSpinBox_VcrPlaybackRate->setDecimals(1);
  this->doubleSpinBox_VcrPlaybackRate->setMinimum(0);
  this->doubleSpinBox_VcrPlaybackRate->setMaximum(1000);
  // Steps are clamped to the range: one step up from 998 gives 1000, not 1003.
  this->doubleSpinBox_VcrPlaybackRate->setSingleStep(5);
  // The constructor connects valueChanged after setupUi, so this starting value is not sent to a
  // node.
  this->doubleSpinBox_VcrPlaybackRate->setValue(100);
  this->doubleSpinBox_VcrPlaybackRate->setSuffix("fps");
  this->horizontalLayout->addWidget(this->doubleSpinBox_VcrPlaybackRate);
  this->pushButton_VcrLoop = this->makeButton("pushButton_VcrLoop", ":/Icons/zrVcrLoop24.png",
    QCoreApplication::translate(context, "Loop playback"), true);
  this->pushButton_VcrRecord = this->makeButton("pushButton_VcrRecord", ":/Icons/VcrRecord16.png",
    QCoreApplication::translate(context, "Record proxy nodes modifications continuously"), true);
  this->pushButton_Snapshot = this->makeButton("pushButton_Snapshot", ":/Icons/zrCamera24.png",
    QCoreApplication::translate(context, "Record snapshot of current state of all proxy nodes"), false);
  QWidget::setTabOrder(this->pushButton_VcrFirst, this->pushButton_VcrPrevious);
  QWidget::setTabOrder(this->pushButton_VcrPrevious, this->pushButton_VcrPlayPause);
  QWidget::setTabOrder(this->pushButton_VcrPlayPause, this->pushButton_VcrNext);
  QWidget::setTabOrder(this->pushButton_VcrNext, this->pushButton_VcrLast);
  QWidget::setTabOrder(this->pushButton_VcrLast, this->doubleSpinBox_VcrPlaybackRate);
  QWidget::setTabOrder(this->doubleSpinBox_VcrPlaybackRate, this->pushButton_VcrLoop);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidgetPrivate::replaceShortcut(QPointer<QShortcut>& shortcut, const QString& keySequence,
  const char* slot)
{
  Q_Q(qKSDLSequenceBrowserPlayWidget);
  // Deleting null is harmless on the first call. On later calls the old shortcut must go first, or
  // the previous keys would keep triggering the slot.
  delete shortcut;
  shortcut = new QShortcut(QKeySequence(keySequence), q);
  // The keys work anywhere in the widget's window, not just when this widget has focus. Two
  // enabled shortcuts with the same keys in one window would be ambiguous and Qt would not emit
  // activated() for them, which is why a single owner is chosen.
  shortcut->setContext(Qt::WindowShortcut);
  // Changing keys on a widget that is not the owner must not switch its shortcuts on.
  shortcut->setEnabled(this->ShortcutsEnabled);
  QObject::connect(shortcut, SIGNAL(activated()), q, slot);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidgetPrivate::updateShortcutOwner()
{
  // The widget shown last (of those visible) takes the shortcuts; a lone
  // widget that is not shown keeps them, so that it works before its
  // window appears.
  QList<QPointer<qKSDLSequenceBrowserPlayWidget>>& widgets = PlayWidgets();
  // Drops widgets already destroyed, because the loops below dereference each entry without a
  // check.
  widgets.removeAll(QPointer<qKSDLSequenceBrowserPlayWidget>());
  qKSDLSequenceBrowserPlayWidget* owner = nullptr;
  // Searches from the end, where the most recently shown widget is. With A visible, B hidden and C
  // visible, in that order, C is chosen; once C is hidden, the next run skips C and B and chooses
  // A.
  for (int i = widgets.size() - 1; i >= 0 && !owner; --i)
  {
    if (widgets[i]->isVisible())
    {
      owner = widgets[i];
    }
  }
  // With two or more widgets and none visible, owner stays null and the loop below disables the
  // shortcuts of all of them.
  if (!owner && widgets.size() == 1)
  {
    owner = widgets.first();
  }
  for (qKSDLSequenceBrowserPlayWidget* widget : widgets)
  {
    qKSDLSequenceBrowserPlayWidgetPrivate* d = widget->d_func();
    d->ShortcutsEnabled = widget == owner;
    // A pointer can be null here if the owner is recomputed before that shortcut has been created.
    for (QShortcut* shortcut :
      { d->PlayPauseShortcutObject.data(), d->PreviousFrameShortcutObject.data(), d->NextFrameShortcutObject.data() })
    {
      if (shortcut)
      {
        shortcut->setEnabled(d->ShortcutsEnabled);
      }
    }
  }
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserPlayWidget::qKSDLSequenceBrowserPlayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSequenceBrowserPlayWidgetPrivate(*this))
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  d->setupUi(this);
  // Connected after setupUi because the controls have to exist, and before any node is set.
  connect(d->pushButton_VcrFirst, SIGNAL(clicked()), this, SLOT(onVcrFirst()));
  connect(d->pushButton_VcrPrevious, SIGNAL(clicked()), this, SLOT(onVcrPrevious()));
  connect(d->pushButton_VcrNext, SIGNAL(clicked()), this, SLOT(onVcrNext()));
  connect(d->pushButton_VcrLast, SIGNAL(clicked()), this, SLOT(onVcrLast()));
  connect(d->pushButton_VcrPlayPause, SIGNAL(toggled(bool)), this, SLOT(setPlaybackEnabled(bool)));
  connect(d->pushButton_VcrLoop, SIGNAL(toggled(bool)), this, SLOT(setPlaybackLoopEnabled(bool)));
  connect(d->doubleSpinBox_VcrPlaybackRate, SIGNAL(valueChanged(double)), this, SLOT(setPlaybackRateFps(double)));
  connect(d->pushButton_VcrRecord, SIGNAL(toggled(bool)), this, SLOT(setRecordingEnabled(bool)));
  connect(d->pushButton_Snapshot, SIGNAL(clicked()), this, SLOT(onRecordSnapshot()));
  // Must precede updateShortcutOwner below, which only considers listed widgets.
  PlayWidgets().append(this);
  // The setters create the shortcuts, still disabled at this point, and replace the plain tooltips
  // from setupUi with ones that name the keys.
  this->setPlayPauseShortcut(d->PlayPauseShortcut);
  this->setPreviousFrameShortcut(d->PreviousFrameShortcut);
  this->setNextFrameShortcut(d->NextFrameShortcut);
  qKSDLSequenceBrowserPlayWidgetPrivate::updateShortcutOwner();
  // No browser node is set yet, so this leaves the widget disabled until one with a master
  // sequence node arrives.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserPlayWidget::~qKSDLSequenceBrowserPlayWidget()
{
  // Explicit removal is needed: QPointers to this widget are cleared only later, in the base class
  // destructors, and until then updateShortcutOwner could still reach it through the list.
  PlayWidgets().removeAll(QPointer<qKSDLSequenceBrowserPlayWidget>(this));
  PlayWidgets().removeAll(QPointer<qKSDLSequenceBrowserPlayWidget>());
  // The remaining widgets are told after this one is gone.
  QList<QPointer<qKSDLSequenceBrowserPlayWidget>> others = PlayWidgets();
  if (!others.isEmpty())
  {
    // The queued call is tied to the first remaining widget. If that one is destroyed before the
    // call runs, the call is dropped, but its own destructor queues another for whichever widgets
    // are left.
    QMetaObject::invokeMethod(
      others.first(), [] { qKSDLSequenceBrowserPlayWidgetPrivate::updateShortcutOwner(); }, Qt::QueuedConnection);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidget::showEvent(QShowEvent* event)
{
  this->Superclass::showEvent(event);
  QList<QPointer<qKSDLSequenceBrowserPlayWidget>>& widgets = PlayWidgets();
  // Remove and append moves this widget to the end, making it the most recently shown without
  // listing it twice.
  widgets.removeAll(QPointer<qKSDLSequenceBrowserPlayWidget>(this));
  widgets.append(this);
  qKSDLSequenceBrowserPlayWidgetPrivate::updateShortcutOwner();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidget::hideEvent(QHideEvent* event)
{
  this->Superclass::hideEvent(event);
  // The widget keeps its place in the list and is merely passed over while not visible, so the
  // shortcuts fall back to the widget shown before it.
  qKSDLSequenceBrowserPlayWidgetPrivate::updateShortcutOwner();
}

//-----------------------------------------------------------------------------
bool qKSDLSequenceBrowserPlayWidget::shortcutsEnabled() const
{
  Q_D(const qKSDLSequenceBrowserPlayWidget);
  return d->ShortcutsEnabled;
}

//-----------------------------------------------------------------------------
bool qKSDLSequenceBrowserPlayWidget::recordingControlsVisible() const
{
  Q_D(const qKSDLSequenceBrowserPlayWidget);
  return d->RecordingControlsVisible;
}

QString qKSDLSequenceBrowserPlayWidget::playPauseShortcut() const
{
  Q_D(const qKSDLSequenceBrowserPlayWidget);
  return d->PlayPauseShortcut;
}

QString qKSDLSequenceBrowserPlayWidget::previousFrameShortcut() const
{
  Q_D(const qKSDLSequenceBrowserPlayWidget);
  return d->PreviousFrameShortcut;
}

QString qKSDLSequenceBrowserPlayWidget::nextFrameShortcut() const
{
  Q_D(const qKSDLSequenceBrowserPlayWidget);
  return d->NextFrameShortcut;
}

vtkKSDLSequenceBrowserNode* qKSDLSequenceBrowserPlayWidget::ksdlSequenceBrowserNode() const
{
  Q_D(const qKSDLSequenceBrowserPlayWidget);
  // Null when no node was set or when the node has since been deleted.
  return d->BrowserNode;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidget::setPlayPauseShortcut(QString keySequence)
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  // The argument is a copy, so passing in the stored member, as the constructor does, is fine. The
  // slot toggles playback on the node directly instead of clicking the button.
  d->replaceShortcut(d->PlayPauseShortcutObject, keySequence, SLOT(onVcrPlayPause()));
  d->pushButton_VcrPlayPause->setToolTip(tr("Play/Pause (%1)").arg(keySequence));
  d->PlayPauseShortcut = keySequence;
}

void qKSDLSequenceBrowserPlayWidget::setPreviousFrameShortcut(QString keySequence)
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  d->replaceShortcut(d->PreviousFrameShortcutObject, keySequence, SLOT(onVcrPrevious()));
  d->pushButton_VcrPrevious->setToolTip(tr("Previous frame (%1)").arg(keySequence));
  d->PreviousFrameShortcut = keySequence;
}

void qKSDLSequenceBrowserPlayWidget::setNextFrameShortcut(QString keySequence)
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  d->replaceShortcut(d->NextFrameShortcutObject, keySequence, SLOT(onVcrNext()));
  d->pushButton_VcrNext->setToolTip(tr("Next frame (%1)").arg(keySequence));
  d->NextFrameShortcut = keySequence;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidget::setKSDLSequenceBrowserNode(vtkKSDLNode* browserNode)
{
  // A null node or one of another type becomes null, which detaches the widget. The result has the
  // derived pointer type, so this calls the other overload and does not recurse.
  this->setKSDLSequenceBrowserNode(browserNode && browserNode->IsA("vtkKSDLSequenceBrowserNode")
                                     ? static_cast<vtkKSDLSequenceBrowserNode*>(browserNode)
                                     : nullptr);
}

void qKSDLSequenceBrowserPlayWidget::setKSDLSequenceBrowserNode(vtkKSDLSequenceBrowserNode* browserNode)
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  // Must run before BrowserNode is overwritten, since the old node is needed to drop its
  // connection.
  this->qvtkReconnect(d->BrowserNode, browserNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->BrowserNode = browserNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  vtkKSDLSequenceBrowserNode* browser = d->BrowserNode;
  if (!browser)
  {
    // The controls keep their last values; only the widget as a whole is disabled.
    this->setEnabled(false);
    return;
  }
  vtkKSDLSequenceNode* master = browser->GetMasterSequenceNode();
  this->setEnabled(master != nullptr);
  if (!master)
  {
    return;
  }
  // Stepping and playing need at least one data node and no recording in progress: 10 data nodes
  // while idle gives true, 0 data nodes or 10 while recording gives false.
  const bool stepAndPlayEnabled = master->GetNumberOfDataNodes() > 0 && !browser->GetRecordingActive();
  if (stepAndPlayEnabled)
  {
    // Unblocked, setChecked would emit toggled and run setPlaybackEnabled, which turns recording
    // off, so a mere refresh would change the node.
    QSignalBlocker blockPlay(d->pushButton_VcrPlayPause);
    d->pushButton_VcrPlayPause->setChecked(browser->GetPlaybackActive());
    QSignalBlocker blockLoop(d->pushButton_VcrLoop);
    d->pushButton_VcrLoop->setChecked(browser->GetPlaybackLooped());
  }
  {
    // Blocking also protects precision: a node rate of 29.97 shows as 30.0, and without this the
    // rounded value would be written back to the node.
    QSignalBlocker blockRate(d->doubleSpinBox_VcrPlaybackRate);
    d->doubleSpinBox_VcrPlaybackRate->setValue(browser->GetPlaybackRateFps());
  }
  {
    // An unblocked change here would run setRecordingEnabled, which stops playback.
    QSignalBlocker blockRecord(d->pushButton_VcrRecord);
    d->pushButton_VcrRecord->setChecked(browser->GetRecordingActive());
  }
  const bool anyRecording = browser->IsAnySequenceNodeRecording();
  const bool showRecording = anyRecording && d->RecordingControlsVisible;
  d->pushButton_VcrRecord->setVisible(showRecording);
  d->pushButton_Snapshot->setVisible(showRecording);
  d->pushButton_VcrRecord->setEnabled(!browser->GetPlaybackActive());
  // Snapshots are offered only when the browser is neither playing nor recording.
  d->pushButton_Snapshot->setEnabled(!browser->GetPlaybackActive() && !browser->GetRecordingActive());
  for (QWidget* control :
    { static_cast<QWidget*>(d->pushButton_VcrFirst), static_cast<QWidget*>(d->pushButton_VcrPrevious),
      static_cast<QWidget*>(d->pushButton_VcrPlayPause), static_cast<QWidget*>(d->pushButton_VcrNext),
      static_cast<QWidget*>(d->pushButton_VcrLast), static_cast<QWidget*>(d->pushButton_VcrLoop) })
  {
    // The rate box is left out of this list, so it stays usable during recording and with an empty
    // sequence.
    control->setEnabled(stepAndPlayEnabled);
  }
}

//-----------------------------------------------------------------------------
#define TARNEL_REQUIRE_BROWSER(message)                 \
  Q_D(qKSDLSequenceBrowserPlayWidget);                  \
  vtkKSDLSequenceBrowserNode* browser = d->BrowserNode; \
  if (!browser)                                         \
  {                                                     \
    qDebug(message);                                    \
    this->updateWidgetFromKSDL();                       \
    return;                                             \
  }

void qKSDLSequenceBrowserPlayWidget::onVcrFirst()
{
  // The macro declares d and browser in the function's scope and returns early when there is no
  // node, so it fits only void methods and once in each. The early path also refreshes the widget,
  // which disables it if the node was deleted after the last update.
  TARNEL_REQUIRE_BROWSER("onVcrFirst failed: no active browser node is selected");
  browser->SelectFirstItem();
}

void qKSDLSequenceBrowserPlayWidget::onVcrLast()
{
  TARNEL_REQUIRE_BROWSER("onVcrLast failed: no active browser node is selected");
  browser->SelectLastItem();
}

void qKSDLSequenceBrowserPlayWidget::onVcrPrevious()
{
  TARNEL_REQUIRE_BROWSER("onVcrPrevious failed: no active browser node is selected");
  // The argument is an offset from the current item; -1 steps back by one.
  browser->SelectNextItem(-1);
}

void qKSDLSequenceBrowserPlayWidget::onVcrNext()
{
  TARNEL_REQUIRE_BROWSER("onVcrNext failed: no active browser node is selected");
  browser->SelectNextItem(1);
}

void qKSDLSequenceBrowserPlayWidget::onVcrPlayPause()
{
  TARNEL_REQUIRE_BROWSER("onVcrPlayPause failed: no active browser node is selected");
  // The play button is disabled while recording, but the shortcut still gets here, so recording is
  // ended before playback is toggled.
  browser->SetRecordingActive(false);
  browser->SetPlaybackActive(!browser->GetPlaybackActive());
}

void qKSDLSequenceBrowserPlayWidget::onRecordSnapshot()
{
  TARNEL_REQUIRE_BROWSER("onRecordSnapshot failed: no active browser node is selected");
  browser->SaveProxyNodesState();
}

void qKSDLSequenceBrowserPlayWidget::setPlaybackEnabled(bool play)
{
  TARNEL_REQUIRE_BROWSER("onVcrPlayPauseStateChanged failed: no active browser node is selected");
  // If this raises ModifiedEvent, the refresh may reset the play button to the node's old state.
  // The request survives because play is an argument and is not read back from the button.
  browser->SetRecordingActive(false);
  if (browser->GetPlaybackActive() != play)
  {
    browser->SetPlaybackActive(play);
  }
}

void qKSDLSequenceBrowserPlayWidget::setRecordingEnabled(bool play)
{
  TARNEL_REQUIRE_BROWSER("onVcrRecordStateChanged failed: no active browser node is selected");
  // Mirror of setPlaybackEnabled: playback ends before recording changes, so the two are not
  // switched on together from here.
  browser->SetPlaybackActive(false);
  if (browser->GetRecordingActive() != play)
  {
    browser->SetRecordingActive(play);
  }
}

void qKSDLSequenceBrowserPlayWidget::setPlaybackLoopEnabled(bool loopEnabled)
{
  TARNEL_REQUIRE_BROWSER("onVcrPlaybackLoopStateChanged failed: no active browser node is selected");
  if (browser->GetPlaybackLooped() != loopEnabled)
  {
    browser->SetPlaybackLooped(loopEnabled);
  }
}

void qKSDLSequenceBrowserPlayWidget::setPlaybackRateFps(double playbackRateFps)
{
  TARNEL_REQUIRE_BROWSER("setPlaybackRateFps failed: no active browser node is selected");
  // Skips the setter when nothing changes. By default the spin box reports each keystroke, so
  // typing 25 over a selected value sends 2 and then 25.
  if (browser->GetPlaybackRateFps() != playbackRateFps)
  {
    browser->SetPlaybackRateFps(playbackRateFps);
  }
}
#undef TARNEL_REQUIRE_BROWSER

//-----------------------------------------------------------------------------
void qKSDLSequenceBrowserPlayWidget::setRecordingControlsVisible(bool show)
{
  Q_D(qKSDLSequenceBrowserPlayWidget);
  // Without a browser or master node the refresh returns before reaching the buttons, so the
  // stored wish takes effect at the first refresh that has both.
  d->RecordingControlsVisible = show;
  this->updateWidgetFromKSDL();
}
