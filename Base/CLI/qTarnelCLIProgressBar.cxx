/*
 * Mirrors the run of one command-line node in a grid of labels, progress bars and a text box.
 * Modified events of the node, changed visibilities and the details button all lead to
 * updateUiFromCommandLineModuleNode(), which reads the node afresh instead of relying on what the
 * event carried. Between those events a timer refreshes only the status text, with a time that
 * comes from the node's report or the bar's own clock. The node is held weakly and can vanish at
 * any moment, so it is tested for null before use.
 */
#include "qTarnelCLIProgressBar.h"

#include <ctkExpandButton.h>

#include <ModuleDescription.h>
#include <ModuleProcessInformation.h>
#include <vtkKSDLCommandLineModuleNode.h>

#include <vtkWeakPointer.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <cmath>

// The widgets and the timer are created as children of the public object, so Qt deletes them with
// it and this class has no cleanup to do.
class qTarnelCLIProgressBarPrivate
{
  Q_DECLARE_PUBLIC(qTarnelCLIProgressBar);

public:
  qTarnelCLIProgressBarPrivate(qTarnelCLIProgressBar& object)
    : q_ptr(&object)
  {
  }
  void init();
  bool isVisible(qTarnelCLIProgressBar::Visibility visibility) const;
  /// Seconds the run of the node has taken so far: what the run last
  /// reported, or more when the bar's own clock has seen more go by since
  /// the run started (a tool reports its time only with its progress).
  double runningSeconds() const;
  /// The status text with the running time, refreshed by the clock tick.
  void showRunningTime();

  qTarnelCLIProgressBar* q_ptr;
  QGridLayout* GridLayout = nullptr;
  QLabel* NameLabel = nullptr;
  QLabel* StatusLabelLabel = nullptr;
  QLabel* StatusLabel = nullptr;
  ctkExpandButton* DetailsTextExpandButton = nullptr;
  QTextBrowser* DetailsTextBrowser = nullptr;
  // Time since the details text was last rebuilt. Invalid means that the next update rebuilds it
  // without waiting.
  QElapsedTimer RefreshDetailsTimer;
  /// Started when the bar sees the node's run start; invalid otherwise.
  QElapsedTimer RunClock;
  /// The run's reported seconds when the clock started.
  double RunClockStart = 0.0;
  /// Ticks while the node runs, so that the running time advances between
  /// the run's reports.
  QTimer* RunningTimeTimer = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QProgressBar* StageProgressBar = nullptr;
  vtkWeakPointer<vtkKSDLCommandLineModuleNode> CommandLineModuleNode;
  qTarnelCLIProgressBar::Visibility NameVisibility = qTarnelCLIProgressBar::AlwaysHidden;
  qTarnelCLIProgressBar::Visibility StatusVisibility = qTarnelCLIProgressBar::AlwaysVisible;
  qTarnelCLIProgressBar::Visibility ProgressVisibility = qTarnelCLIProgressBar::VisibleAfterCompletion;
  // Unlike the other three rules, this one has no setter: the stage bar shows only while the node
  // is busy.
  qTarnelCLIProgressBar::Visibility StageProgressVisibility = qTarnelCLIProgressBar::HiddenWhenIdle;
};

// Must run before the first update, which uses the pointers set here without testing them.
void qTarnelCLIProgressBarPrivate::init()
{
  Q_Q(qTarnelCLIProgressBar);
  this->GridLayout = new QGridLayout(q);
  this->GridLayout->setObjectName("gridLayout");
  this->GridLayout->setContentsMargins(0, 0, 0, 0);

  this->NameLabel = new QLabel(q);
  this->NameLabel->setObjectName("NameLabel");
  // Node names and status texts are shown as they are, never as markup.
  this->NameLabel->setTextFormat(Qt::PlainText);
  this->GridLayout->addWidget(this->NameLabel, 1, 0);

  this->StatusLabelLabel = new QLabel(q);
  this->StatusLabelLabel->setObjectName("StatusLabelLabel");
  this->StatusLabelLabel->setText(qTarnelCLIProgressBar::tr("Status:"));
  this->StatusLabelLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  this->StatusLabelLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  this->GridLayout->addWidget(this->StatusLabelLabel, 1, 0);

  this->StatusLabel = new QLabel(q);
  this->StatusLabel->setObjectName("StatusLabel");
  this->StatusLabel->setTextFormat(Qt::PlainText);
  this->StatusLabel->setText(qTarnelCLIProgressBar::tr("Idle"));
  this->GridLayout->addWidget(this->StatusLabel, 1, 1);

  this->DetailsTextExpandButton = new ctkExpandButton(q);
  this->DetailsTextExpandButton->setObjectName("DetailsTextExpandButton");
  this->DetailsTextExpandButton->setOrientation(Qt::Vertical);
  this->DetailsTextExpandButton->setToolTip(qTarnelCLIProgressBar::tr("Show details"));
  this->GridLayout->addWidget(this->DetailsTextExpandButton, 1, 2);

  this->DetailsTextBrowser = new QTextBrowser(q);
  this->DetailsTextBrowser->setObjectName("DetailsTextBrowser");
  this->DetailsTextBrowser->setVisible(false);
  this->GridLayout->addWidget(this->DetailsTextBrowser, 2, 0, 1, 3);

  this->ProgressBar = new QProgressBar(q);
  this->ProgressBar->setObjectName("ProgressBar");
  // Progress is shown as whole percents. With the minimum at 0, setting the maximum to 0 later
  // turns the bar into Qt's moving busy indicator, which the update uses when there is no figure
  // to show.
  this->ProgressBar->setRange(0, 100);
  this->ProgressBar->setValue(0);
  this->GridLayout->addWidget(this->ProgressBar, 3, 0, 1, 3);

  this->StageProgressBar = new QProgressBar(q);
  this->StageProgressBar->setObjectName("StageProgressBar");
  this->StageProgressBar->setRange(0, 100);
  this->StageProgressBar->setValue(0);
  this->GridLayout->addWidget(this->StageProgressBar, 4, 0, 1, 3);

  QObject::connect(this->DetailsTextExpandButton, SIGNAL(toggled(bool)), q, SLOT(showDetails(bool)));

  // An error line wraps inside the box rather than running behind a
  // horizontal scroll bar, long paths included.
  this->DetailsTextBrowser->setLineWrapMode(QTextEdit::WidgetWidth);
  this->DetailsTextBrowser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  this->DetailsTextBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  this->RunningTimeTimer = new QTimer(q);
  // Ten ticks a second match the single decimal of the time that showRunningTime() prints.
  this->RunningTimeTimer->setInterval(100);
  QObject::connect(this->RunningTimeTimer, &QTimer::timeout, q, [this]() { this->showRunningTime(); });
}

// Takes the larger of two times, so that a late report cannot hold the display back. If the clock
// started at a reported 2.0 s and 1500 ms have passed, an unchanged report gives 3.5; a new report
// of 3.8 wins over it. With no valid clock the reported time is returned, or 0 without a node.
double qTarnelCLIProgressBarPrivate::runningSeconds() const
{
  vtkKSDLCommandLineModuleNode* node = this->CommandLineModuleNode;
  const double reported = node ? node->GetModuleDescription().GetProcessInformation()->ElapsedTime : 0.0;
  if (!this->RunClock.isValid())
  {
    return reported;
  }
  return qMax(reported, this->RunClockStart + this->RunClock.elapsed() / 1000.0);
}

// Runs on each tick and also from the update while the node runs. It stops the timer by itself,
// because a deleted node merely turns the weak pointer null and the next tick has to notice that.
void qTarnelCLIProgressBarPrivate::showRunningTime()
{
  vtkKSDLCommandLineModuleNode* node = this->CommandLineModuleNode;
  if (!node || node->GetStatus() != vtkKSDLCommandLineModuleNode::Running)
  {
    this->RunningTimeTimer->stop();
    return;
  }
  const QString statusText = QString::fromUtf8(node->GetDisplayableStatusString().c_str());
  this->StatusLabel->setText(QString("%1 (%2s)").arg(statusText).arg(QString::number(this->runningSeconds(), 'f', 1)));
}

// Without a node only AlwaysVisible shows anything. A cancelled run that is no longer busy counts
// as idle here, so VisibleAfterCompletion hides the widget after a cancel but keeps it after a
// failure.
bool qTarnelCLIProgressBarPrivate::isVisible(qTarnelCLIProgressBar::Visibility visibility) const
{
  vtkKSDLCommandLineModuleNode* node = this->CommandLineModuleNode;
  switch (visibility)
  {
    case qTarnelCLIProgressBar::AlwaysVisible: return true;
    case qTarnelCLIProgressBar::HiddenWhenIdle: return node && node->IsBusy();
    case qTarnelCLIProgressBar::VisibleAfterCompletion:
      return node && (node->IsBusy() || node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed ||
                       node->GetStatus() == vtkKSDLCommandLineModuleNode::CompletedWithErrors);
    default: return false;
  }
}

//-----------------------------------------------------------------------------
qTarnelCLIProgressBar::qTarnelCLIProgressBar(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qTarnelCLIProgressBarPrivate(*this))
{
  Q_D(qTarnelCLIProgressBar);
  // The widgets must exist before the update, which then applies the default visibilities and the
  // state for no node.
  d->init();
  this->updateUiFromCommandLineModuleNode(nullptr);
}

qTarnelCLIProgressBar::~qTarnelCLIProgressBar() = default;

vtkKSDLCommandLineModuleNode* qTarnelCLIProgressBar::commandLineModuleNode() const
{
  Q_D(const qTarnelCLIProgressBar);
  return d->CommandLineModuleNode;
}

qTarnelCLIProgressBar::Visibility qTarnelCLIProgressBar::nameVisibility() const
{
  Q_D(const qTarnelCLIProgressBar);
  return d->NameVisibility;
}

qTarnelCLIProgressBar::Visibility qTarnelCLIProgressBar::statusVisibility() const
{
  Q_D(const qTarnelCLIProgressBar);
  return d->StatusVisibility;
}

qTarnelCLIProgressBar::Visibility qTarnelCLIProgressBar::progressVisibility() const
{
  Q_D(const qTarnelCLIProgressBar);
  return d->ProgressVisibility;
}

void qTarnelCLIProgressBar::setNameVisibility(qTarnelCLIProgressBar::Visibility visibility)
{
  Q_D(qTarnelCLIProgressBar);
  // An unchanged value returns early; a new one takes effect at once through the full update. The
  // other two setters work the same way.
  if (visibility == d->NameVisibility)
  {
    return;
  }
  d->NameVisibility = visibility;
  this->updateUiFromCommandLineModuleNode(d->CommandLineModuleNode);
}

void qTarnelCLIProgressBar::setStatusVisibility(qTarnelCLIProgressBar::Visibility visibility)
{
  Q_D(qTarnelCLIProgressBar);
  if (visibility == d->StatusVisibility)
  {
    return;
  }
  d->StatusVisibility = visibility;
  this->updateUiFromCommandLineModuleNode(d->CommandLineModuleNode);
}

void qTarnelCLIProgressBar::setProgressVisibility(qTarnelCLIProgressBar::Visibility visibility)
{
  Q_D(qTarnelCLIProgressBar);
  if (visibility == d->ProgressVisibility)
  {
    return;
  }
  d->ProgressVisibility = visibility;
  this->updateUiFromCommandLineModuleNode(d->CommandLineModuleNode);
}

// Moves the observer and, with the details open, the continuous output from the old node to the
// new one. Both steps need the old pointer, so the member is overwritten only afterwards. The
// early return for the same node keeps the start and end calls paired.
void qTarnelCLIProgressBar::setCommandLineModuleNode(vtkKSDLCommandLineModuleNode* node)
{
  Q_D(qTarnelCLIProgressBar);
  if (node == d->CommandLineModuleNode)
  {
    return;
  }
  this->qvtkReconnect(d->CommandLineModuleNode, node, vtkCommand::ModifiedEvent, this,
    SLOT(updateUiFromCommandLineModuleNode(vtkObject*)));
  if (d->DetailsTextExpandButton->isChecked())
  {
    if (d->CommandLineModuleNode)
    {
      d->CommandLineModuleNode->EndContinuousOutputUpdate();
    }
    if (node)
    {
      node->StartContinuousOutputUpdate();
    }
  }
  d->CommandLineModuleNode = node;
  // The clock timed the former node. Left valid, it would add that node's seconds to the new
  // one's; the update below starts it again if the new node is running.
  d->RunClock.invalidate();
  this->updateUiFromCommandLineModuleNode(node);
}

// Reached from the toggled signal of the expand button. With no node set there is nothing to
// start, and setCommandLineModuleNode() catches up later by looking at the button's state.
void qTarnelCLIProgressBar::showDetails(bool show)
{
  Q_D(qTarnelCLIProgressBar);
  if (d->CommandLineModuleNode)
  {
    if (show)
    {
      d->CommandLineModuleNode->StartContinuousOutputUpdate();
    }
    else
    {
      d->CommandLineModuleNode->EndContinuousOutputUpdate();
    }
  }
  // The details are rebuilt at once when they are opened or closed.
  d->RefreshDetailsTimer.invalidate();
  this->updateUiFromCommandLineModuleNode(d->CommandLineModuleNode);
}

// Searches backwards for the newline in front of the wanted lines. For lines a, b and c, each
// ended by a newline, and a lineCount of 1, the newlines at 3 and 1 are counted, cut becomes 1 and
// the result is "..." followed by b and c.
QByteArray qTarnelCLIProgressBar::textTail(const QByteArray& text, int lineCount, int maxLength)
{
  if (lineCount < 1 || text.isEmpty())
  {
    return QByteArray();
  }
  int found = 0;
  int cut = -1;
  // Starting at size - 2 skips the last byte, so a closing newline does not count as a line of its
  // own.
  for (int position = text.size() - 2; position > 0; --position)
  {
    if (text.at(position) == '\n')
    {
      ++found;
      if (found == lineCount + 1)
      {
        cut = position;
        break;
      }
    }
  }
  // Too few newlines were found to cut by lines, so only the length matters; a short text comes
  // back untouched, without dots or trimming.
  if (cut < 0)
  {
    if (text.size() <= maxLength)
    {
      return text;
    }
    return "..." + text.right(maxLength).trimmed();
  }
  // The length limit overrides the line cut. With 6000 bytes, a cut at 100 and a maxLength of
  // 5000, the 5899 bytes left are too many; cut moves to 1000 and 4999 bytes stay.
  if (text.size() - cut - 1 > maxLength - 1)
  {
    cut = text.size() - maxLength;
  }
  return "..." + text.mid(cut + 1).trimmed();
}

// The argument is ignored in favour of the stored node, so a node event and a direct call have the
// same effect. Visibilities are set before the null test because they must also follow the loss of
// the node.
void qTarnelCLIProgressBar::updateUiFromCommandLineModuleNode(vtkObject* object)
{
  Q_D(qTarnelCLIProgressBar);
  Q_UNUSED(object);
  vtkKSDLCommandLineModuleNode* node = d->CommandLineModuleNode;

  d->NameLabel->setVisible(d->isVisible(d->NameVisibility));
  d->StatusLabelLabel->setVisible(d->isVisible(d->StatusVisibility));
  d->StatusLabel->setVisible(d->isVisible(d->StatusVisibility));
  d->ProgressBar->setVisible(d->isVisible(d->ProgressVisibility));
  d->StageProgressBar->setVisible(d->isVisible(d->StageProgressVisibility));

  if (!node)
  {
    d->RunClock.invalidate();
    d->RunningTimeTimer->stop();
    d->StatusLabel->setText(QString());
    d->ProgressBar->setMaximum(0);
    d->StageProgressBar->setMaximum(0);
    d->DetailsTextBrowser->setVisible(d->DetailsTextExpandButton->isChecked());
    d->RefreshDetailsTimer.invalidate();
    return;
  }

  const QString statusText = QString::fromUtf8(node->GetDisplayableStatusString().c_str());
  d->StatusLabel->setText(statusText);
  d->NameLabel->setText(QString::fromUtf8(node->GetName() ? node->GetName() : ""));

  const ModuleProcessInformation* info = node->GetModuleDescription().GetProcessInformation();
  const QString elapsedText = QString("%1 (%2s)").arg(statusText).arg(QString::number(info->ElapsedTime, 'f', 1));
  const int status = node->GetStatus();
  if (status == vtkKSDLCommandLineModuleNode::Running)
  {
    // Only the first update that sees the run starts the clock. Restarting it on each modified
    // event would throw away the time counted since the last report.
    if (!d->RunClock.isValid())
    {
      d->RunClockStart = info->ElapsedTime;
      d->RunClock.start();
    }
    if (!d->RunningTimeTimer->isActive())
    {
      d->RunningTimeTimer->start();
    }
  }
  else
  {
    d->RunningTimeTimer->stop();
    // A node can be busy without being in the Running state. The clock survives that phase and is
    // dropped only when the node is idle, so that the next run starts from a fresh one.
    if (!node->IsBusy())
    {
      d->RunClock.invalidate();
    }
  }
  switch (status)
  {
    case vtkKSDLCommandLineModuleNode::Scheduled:
    case vtkKSDLCommandLineModuleNode::Cancelled: d->ProgressBar->setMaximum(0); break;
    case vtkKSDLCommandLineModuleNode::Running:
      // A progress of exactly 0 gives the busy indicator, since nothing has been reported yet.
      // Other values become truncated percents: 0.25 gives 25 and 0.999 gives 99.
      d->ProgressBar->setMaximum(info->Progress != 0.0f ? 100 : 0);
      d->ProgressBar->setValue(static_cast<int>(info->Progress * 100.0f));
      // At the very start both times can be 0; the plain status text set earlier then stays until
      // the first tick.
      if (d->runningSeconds() != 0.0)
      {
        d->showRunningTime();
      }
      d->StageProgressBar->setMaximum(100);
      d->StageProgressBar->setFormat(QString::fromUtf8(info->ProgressMessage));
      d->StageProgressBar->setValue(static_cast<int>(info->StageProgress * 100.0f));
      break;
    case vtkKSDLCommandLineModuleNode::Completed:
      // A run that reported no time keeps the plain status text instead of showing 0.0s.
      if (info->ElapsedTime != 0.0)
      {
        d->StatusLabel->setText(elapsedText);
      }
      d->ProgressBar->setMaximum(100);
      d->ProgressBar->setValue(100);
      break;
    case vtkKSDLCommandLineModuleNode::CompletedWithErrors:
      if (info->ElapsedTime != 0.0)
      {
        d->StatusLabel->setText(elapsedText);
      }
      // A failed run did not get to the end: the bar keeps the progress it
      // had reached (the run's end reports the whole progress either way).
      if (d->ProgressBar->maximum() != 100)
      {
        // The bar was still a busy indicator, so no progress had been reached: give it a real
        // range and leave it empty.
        d->ProgressBar->setMaximum(100);
        d->ProgressBar->setValue(0);
      }
      break;
    default: break;
  }

  // A failed run with an error text opens the box even though the button is up. It then shows five
  // lines of height and the errors alone; the opened details show fifteen lines with the output as
  // well.
  const bool expanded = d->DetailsTextExpandButton->isChecked();
  const bool showDetails =
    expanded || (status == vtkKSDLCommandLineModuleNode::CompletedWithErrors && !node->GetErrorText().empty());
  d->DetailsTextBrowser->setVisible(showDetails);
  if (!showDetails)
  {
    return;
  }
  const bool running = status == vtkKSDLCommandLineModuleNode::Running;
  // While the node runs, the text is rebuilt at most about every three seconds, however often the
  // node is modified. An invalid timer passes at once, and so does a finished run, whose last
  // lines would otherwise be missing.
  if (running && d->RefreshDetailsTimer.isValid() && d->RefreshDetailsTimer.elapsed() <= 3000)
  {
    return;
  }
  const int lines = expanded ? 15 : 5;
  const int height = QFontMetrics(d->DetailsTextBrowser->document()->defaultFont()).lineSpacing() * lines;
  // Equal minimum and maximum fix the height: a line spacing of 16 pixels and 15 lines give 240.
  d->DetailsTextBrowser->setMinimumHeight(height);
  d->DetailsTextBrowser->setMaximumHeight(height);

  QByteArray output = expanded ? QByteArray(node->GetOutputText().c_str()) : QByteArray();
  QByteArray errors = QByteArray(node->GetErrorText().c_str());
  // Only the live view is shortened, to keep the repeated rebuilding cheap; once the run is over
  // the texts are shown whole.
  if (running)
  {
    output = textTail(output, 30, 5000);
    errors = textTail(errors, 10, 5000);
  }
  QString html = "<pre style=\"white-space: pre-wrap;\">";
  // Escaping keeps angle brackets and ampersands printed by the tool from being read as markup.
  html += QString::fromUtf8(output).toHtmlEscaped();
  if (!output.isEmpty() && !errors.isEmpty())
  {
    html += "<hr/>";
  }
  if (!errors.isEmpty())
  {
    html += "<span style = \"color:#FF0000;\">" + QString::fromUtf8(errors).toHtmlEscaped() + "</span>";
  }
  html += "</pre>";
  d->DetailsTextBrowser->setText(html);
  // Setting the text moves the view, so scroll back to the end, where the newest lines are.
  d->DetailsTextBrowser->verticalScrollBar()->setValue(d->DetailsTextBrowser->verticalScrollBar()->maximum());
  d->RefreshDetailsTimer.start();
}
