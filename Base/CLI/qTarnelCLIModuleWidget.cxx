/*
 * Drives the panel of a command-line module: widgets are built from the module's description, tied
 * to the parameter-set node picked in a selector, and that node is run or cancelled from the
 * buttons. An edit travels from the UI helper's valueChanged() through onValueChanged() into the
 * current node, and a change of the node comes back by its ModifiedEvent to
 * updateUiFromCommandLineModuleNode(). The current set is held twice, in the selector and in
 * CommandLineModuleNode, and setCurrentCommandLineModuleNode() brings the two together. setup()
 * must run before a node is shown, edited or applied, because setupUi() makes the widgets these
 * steps use.
 */
#include "qTarnelCLIModuleWidget.h"
#include "qTarnelCLIModuleWidget_p.h"

#include "qTarnelCLIModuleUIHelper.h"

#include <qTarnelAbstractCoreModule.h>

#include <ctkCollapsibleButton.h>
#include <ctkMenuButton.h>

#include <ModuleDescription.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLScene.h>
#include <vtkTarnelCLIModuleLogic.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>

namespace
{
const ModuleDescription& emptyDescription()
{
  // description() hands out a reference, so the fallback must outlive the call; a static local
  // does.
  static const ModuleDescription description;
  return description;
}

QString text(const std::string& value)
{
  return QString::fromUtf8(value.c_str());
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelCLIModuleWidgetPrivate::qTarnelCLIModuleWidgetPrivate(qTarnelCLIModuleWidget& object)
  : q_ptr(&object)
  , CLIModuleUIHelper(nullptr)
{
}

vtkTarnelCLIModuleLogic* qTarnelCLIModuleWidgetPrivate::logic() const
{
  Q_Q(const qTarnelCLIModuleWidget);
  // Null when the widget has no logic or one of another class; description(),
  // setDefaultNodeValue(), run() and reset() test for that.
  return vtkTarnelCLIModuleLogic::SafeDownCast(const_cast<qTarnelCLIModuleWidget*>(q)->logic());
}

const ModuleDescription& qTarnelCLIModuleWidgetPrivate::description() const
{
  vtkTarnelCLIModuleLogic* logic = this->logic();
  // Without a logic the empty description is used, so callers can read the title or loop over the
  // groups with no null test.
  return logic ? logic->GetDefaultModuleDescription() : emptyDescription();
}

void qTarnelCLIModuleWidgetPrivate::setupUi(qTarnelCLIModuleWidget* widget)
{
  this->Ui_qTarnelCLIModuleWidget::setupUi(widget);

  const QString title = text(this->description().GetTitle());
  const QString translatedTitle = widget->translate(this->description().GetTitle());
  this->ModuleCollapsibleButton->setText(translatedTitle);
  this->KSDLCommandLineModuleNodeSelector->setBaseName(translatedTitle, "");
  // The attribute holds the untranslated title because nodeEditable() and setEditedNode() compare
  // it with the description's own title. A translated one would no longer match once the
  // application language differs.
  this->KSDLCommandLineModuleNodeSelector->addAttribute("vtkKSDLCommandLineModuleNode", "CommandLineModule", title);
  this->KSDLCommandLineModuleNodeSelector->setNodeTypeLabel(
    QCoreApplication::translate("qTarnelCLIModuleWidgetPrivate", "Parameter set"), "vtkKSDLCommandLineModuleNode");

  this->addParameterGroups();
  // The width the parameters would like (every label beside its field, all
  // choices on one line) does not widen the module panel: the scroll area
  // asks only for the width its rows need once long labels wrap and fields
  // go under their labels.
  this->ModuleCollapsibleButton->setSizePolicy(QSizePolicy::Preferred,
    this->ModuleCollapsibleButton->sizePolicy().verticalPolicy());
  QSizePolicy policy = this->scrollArea->sizePolicy();
  // Ignored makes layouts disregard the scroll area's size hint, so the minimum width set below is
  // what keeps the rows readable.
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  this->scrollArea->setSizePolicy(policy);
  // Measured after addParameterGroups() so that the parameter rows count in the hint.
  this->scrollArea->setMinimumWidth(this->scrollAreaWidgetContents->minimumSizeHint().width());

  // The button is given as parent because setMenu() does not take ownership of the menu.
  QMenu* autoRunMenu =
    new QMenu(QCoreApplication::translate("qTarnelCLIModuleWidget", "AutoRun"), this->AutoRunPushButton);
  // Makes one checkable entry owned by the menu. toggled(bool) also fires when code changes the
  // check mark, which is why updateUiFromCommandLineModuleNode() blocks these actions while it
  // sets them.
  auto addAction = [&](const char* label, const char* tip, const char* slot) {
    QAction* action = new QAction(QCoreApplication::translate("qTarnelCLIModuleWidget", label), autoRunMenu);
    action->setToolTip(QCoreApplication::translate("qTarnelCLIModuleWidget", tip));
    action->setCheckable(true);
    QObject::connect(action, SIGNAL(toggled(bool)), widget, slot);
    autoRunMenu->addAction(action);
    return action;
  };
  this->AutoRunWhenParameterChanged = addAction("AutoRun on changed parameter",
    "As long as the AutoRun button is down, the module is run anytime a parameter value is changed.",
    SLOT(setAutoRunWhenParameterChanged(bool)));
  this->AutoRunWhenInputModified = addAction("AutoRun on modified input",
    "As long as the AutoRun button is down, the module is run anytime an input node is modified.",
    SLOT(setAutoRunWhenInputModified(bool)));
  this->AutoRunOnOtherInputEvents = addAction("AutoRun on other input events",
    "As long as the AutoRun button is down, the module is run anytime an input node fires an event other than a "
    "modified event.",
    SLOT(setAutoRunOnOtherInputEvents(bool)));
  this->AutoRunCancelsRunningProcess = addAction("AutoRun cancels running process",
    "When checked, on apply, the module cancels/stops the existing running instance if any, otherwise it waits "
    "the completion to start a new run.",
    SLOT(setAutoRunCancelsRunningProcess(bool)));
  this->AutoRunPushButton->setMenu(autoRunMenu);

  QObject::connect(this->ApplyPushButton, SIGNAL(clicked()), widget, SLOT(apply()));
  QObject::connect(this->CancelPushButton, SIGNAL(clicked()), widget, SLOT(cancel()));
  QObject::connect(this->DefaultPushButton, SIGNAL(clicked()), widget, SLOT(reset()));
  QObject::connect(this->AutoRunPushButton, SIGNAL(toggled(bool)), widget, SLOT(setAutoRun(bool)));
  QObject::connect(this->KSDLCommandLineModuleNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), widget,
    SLOT(setCurrentCommandLineModuleNode(vtkKSDLNode*)));
  // A set the user adds in the selector starts empty of parameters as far as this panel is
  // concerned, so it is given the module's description here.
  QObject::connect(this->KSDLCommandLineModuleNodeSelector, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this,
    SLOT(setDefaultNodeValue(vtkKSDLNode*)));

  // The parameter widgets get the scene first, the selector right after
  // set-up when the module hands the panel its scene.
  emit widget->ksdlSceneChanged(widget->ksdlScene());
  // Connected after the emit above, so this connection does not deliver that first scene. Qt calls
  // slots in connection order, so on later scene changes receivers connected earlier are served
  // before the selector; onValueChanged() detects that interval by comparing the two scenes.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLCommandLineModuleNodeSelector,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

// Adds one collapsible section per group and one form row per visible parameter. The helper must
// already exist, and the order of the loops is the order in which it keeps its value wrappers.
void qTarnelCLIModuleWidgetPrivate::addParameterGroups()
{
  Q_Q(qTarnelCLIModuleWidget);
  for (const ModuleParameterGroup& group : this->description().GetParameterGroups())
  {
    // Buttons, labels and fields need no parent here: the layouts they are added to give them one.
    ctkCollapsibleButton* button = new ctkCollapsibleButton;
    button->setText(q->translate(group.GetLabel()));
    // Only the exact text "true" collapses the group; "True" or "1" leaves it open. The hidden
    // test below compares in the same way.
    button->setCollapsed(group.GetAdvancedText() == "true");
    // A group may be narrower than its rows would like: its rows wrap.
    button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
    QFormLayout* layout = new QFormLayout(button);
    layout->setVerticalSpacing(1);
    // Long labels wrap, and a field goes under its label when the row is
    // still too wide, so the panel fits the module panel's width.
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    for (const ModuleParameter& parameter : group.GetParameters())
    {
      if (parameter.GetHiddenText() == "true")
      {
        // Skipped before createTagWidget(), so a hidden parameter has no wrapper and writing the
        // panel's values into a node leaves it alone.
        continue;
      }
      QLabel* label = new QLabel(q->translate(parameter.GetLabel()));
      label->setToolTip(q->translate(parameter.GetDescription()));
      label->setWordWrap(true);
      QWidget* field = this->CLIModuleUIHelper->createTagWidget(parameter);
      if (field)
      {
        layout->addRow(label, field);
      }
      else
      {
        // A kind without a widget still shows its label, which then spans both columns.
        layout->addRow(label);
      }
    }
    this->VerticalLayout->addWidget(button);
  }
}

// Refreshes the panel from the stored CommandLineModuleNode, not from the argument, so the pointer
// must be updated before this is called for a new node.
void qTarnelCLIModuleWidgetPrivate::updateUiFromCommandLineModuleNode(vtkObject* object)
{
  Q_UNUSED(object);
  vtkKSDLCommandLineModuleNode* node = this->CommandLineModuleNode;
  this->AutoRunPushButton->setEnabled(node != nullptr);
  if (!node)
  {
    this->ApplyPushButton->setEnabled(false);
    this->CancelPushButton->setEnabled(false);
    this->DefaultPushButton->setEnabled(false);
    this->CLIModuleUIHelper->updateUi(nullptr);
    return;
  }
  // During a run the widgets keep what the user types.
  if (!(node->GetStatus() & vtkKSDLCommandLineModuleNode::Running))
  {
    this->CLIModuleUIHelper->updateUi(node);
  }
  // Apply and Cancel take opposite values of busy, so with a node present exactly one of them is
  // enabled.
  const bool busy = node->IsBusy();
  this->ApplyPushButton->setEnabled(!busy);
  this->DefaultPushButton->setEnabled(!busy);
  this->CancelPushButton->setEnabled(busy);
  const int mode = node->GetAutoRunMode();
  // The blockers last until the function returns. Without them each changed check mark would call
  // its slot and write the mode back into the node in the middle of its own refresh.
  const QSignalBlocker blocker1(this->AutoRunWhenParameterChanged);
  const QSignalBlocker blocker2(this->AutoRunWhenInputModified);
  const QSignalBlocker blocker3(this->AutoRunOnOtherInputEvents);
  const QSignalBlocker blocker4(this->AutoRunCancelsRunningProcess);
  this->AutoRunWhenParameterChanged->setChecked(mode & vtkKSDLCommandLineModuleNode::AutoRunOnChangedParameter);
  this->AutoRunWhenInputModified->setChecked(mode & vtkKSDLCommandLineModuleNode::AutoRunOnModifiedInput);
  this->AutoRunOnOtherInputEvents->setChecked(mode & vtkKSDLCommandLineModuleNode::AutoRunOnOtherInputEvents);
  this->AutoRunCancelsRunningProcess->setChecked(mode & vtkKSDLCommandLineModuleNode::AutoRunCancelsRunningProcess);
  // This button is not blocked: its toggled() calls setAutoRun() with the value the node already
  // has.
  if (this->AutoRunPushButton->isChecked() != node->GetAutoRun())
  {
    this->AutoRunPushButton->setChecked(node->GetAutoRun());
  }
}

void qTarnelCLIModuleWidgetPrivate::updateCommandLineModuleNodeFromUi(vtkObject* object)
{
  vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::SafeDownCast(object);
  if (node)
  {
    this->CLIModuleUIHelper->updateKSDLCommandLineModuleNode(node);
  }
}

void qTarnelCLIModuleWidgetPrivate::setDefaultNodeValue(vtkKSDLNode* node)
{
  vtkKSDLCommandLineModuleNode* cliNode = vtkKSDLCommandLineModuleNode::SafeDownCast(node);
  // Without a logic, description() is the empty one, and setting it would wipe the node's
  // parameters.
  if (cliNode && this->logic())
  {
    cliNode->SetModuleDescription(this->description());
  }
}

void qTarnelCLIModuleWidgetPrivate::onValueChanged(const QString& name, const QVariant& value)
{
  Q_Q(qTarnelCLIModuleWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  // Values are dropped only if there is no scene or the scene is closing within a batch; during
  // other batch work, such as an import, they are still written.
  if (!scene || (scene->IsBatchProcessing() && scene->IsClosing()))
  {
    return;
  }
  if (!this->CommandLineModuleNode)
  {
    // The first value set before the panel has a parameter set (a script
    // choosing a node in a selector, a selector taking the first node): the
    // new set takes this value with all the others the panel shows. While
    // the panel hands a new scene down, the parameter widgets have it before
    // the parameter set selector: the values wait in the panel.
    if (this->KSDLCommandLineModuleNodeSelector->ksdlScene() == scene)
    {
      this->addCommandLineModuleNodeFromUi();
    }
    return;
  }
  this->CLIModuleUIHelper->setCommandLineModuleParameter(this->CommandLineModuleNode, name, value);
}

// Creates a parameter set that takes over what the panel shows, and makes it current. Returns null
// when the selector has no scene or yields no node of the right class.
vtkKSDLCommandLineModuleNode* qTarnelCLIModuleWidgetPrivate::addCommandLineModuleNodeFromUi()
{
  Q_Q(qTarnelCLIModuleWidget);
  if (!this->KSDLCommandLineModuleNodeSelector->ksdlScene())
  {
    // During set-up the parameter widgets get the scene before the
    // selector: the values they take wait in the panel.
    return nullptr;
  }
  // Made quietly: showing the new set's defaults in the panel first would
  // lose what the panel holds.
  vtkKSDLCommandLineModuleNode* node = nullptr;
  {
    const QSignalBlocker blocker(this->KSDLCommandLineModuleNodeSelector);
    node = vtkKSDLCommandLineModuleNode::SafeDownCast(this->KSDLCommandLineModuleNodeSelector->addNode());
    // The description brings the defaults, so it goes in before the panel's values; in the reverse
    // order the defaults would overwrite them.
    this->setDefaultNodeValue(node);
  }
  if (node)
  {
    this->CLIModuleUIHelper->updateKSDLCommandLineModuleNode(node);
  }
  // The selector's currentNodeChanged() was blocked during the addition, so the panel has to be
  // switched by hand.
  q->setCurrentCommandLineModuleNode(node);
  return node;
}

//-----------------------------------------------------------------------------
qTarnelCLIModuleWidget::qTarnelCLIModuleWidget(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qTarnelCLIModuleWidgetPrivate(*this))
{
  Q_D(qTarnelCLIModuleWidget);
  // Made in the constructor because addParameterGroups() asks it for widgets during setup().
  d->CLIModuleUIHelper = new qTarnelCLIModuleUIHelper(this);
  // The signatures leave out const and & since Qt normalises them that way; they match
  // valueChanged(const QString&, const QVariant&).
  connect(d->CLIModuleUIHelper, SIGNAL(valueChanged(QString, QVariant)), d, SLOT(onValueChanged(QString, QVariant)));
}

qTarnelCLIModuleWidget::~qTarnelCLIModuleWidget() = default;

QString qTarnelCLIModuleWidget::translate(const std::string& value) const
{
  // For a module named Threshold the context is "CLI_Threshold"; with no module it is just "CLI_".
  // The bytes stay in a local variable because constData() must remain valid during the call
  // below. Text with no translation comes back unchanged.
  const QByteArray context = QString("CLI_" + (this->module() ? this->moduleName() : QString())).toUtf8();
  return QCoreApplication::translate(context.constData(), value.c_str());
}

void qTarnelCLIModuleWidget::setup()
{
  Q_D(qTarnelCLIModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
}

vtkKSDLCommandLineModuleNode* qTarnelCLIModuleWidget::currentCommandLineModuleNode() const
{
  Q_D(const qTarnelCLIModuleWidget);
  return d->CommandLineModuleNode;
}

// Makes a node current in both selector and panel. Null, or a node of another class, clears the
// panel and disables its buttons.
void qTarnelCLIModuleWidget::setCurrentCommandLineModuleNode(vtkKSDLNode* commandLineModuleNode)
{
  Q_D(qTarnelCLIModuleWidget);
  vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::SafeDownCast(commandLineModuleNode);
  // Stops the round trip between selector and panel once both hold the same node.
  if (node == d->CommandLineModuleNode)
  {
    return;
  }
  if (node != d->KSDLCommandLineModuleNodeSelector->currentNode())
  {
    // The selector is moved first and its currentNodeChanged() calls this slot again; on that
    // second pass the nodes agree and the rest of the method runs.
    d->KSDLCommandLineModuleNodeSelector->setCurrentNode(node);
    return;
  }
  // Moves the observer from the old node to the new one, so it must come before the stored pointer
  // is overwritten.
  this->qvtkReconnect(d->CommandLineModuleNode, node, vtkCommand::ModifiedEvent, d,
    SLOT(updateUiFromCommandLineModuleNode(vtkObject*)));
  d->CommandLineModuleNode = node;
  d->CLIProgressBar->setCommandLineModuleNode(node);
  // Comes last because the refresh reads the pointer stored above.
  d->updateUiFromCommandLineModuleNode(node);
}

void qTarnelCLIModuleWidget::apply(bool wait)
{
  Q_D(qTarnelCLIModuleWidget);
  vtkKSDLCommandLineModuleNode* node =
    vtkKSDLCommandLineModuleNode::SafeDownCast(d->KSDLCommandLineModuleNodeSelector->currentNode());
  if (!node)
  {
    return;
  }
  // Writes every value the panel shows before the run starts, so the run does not depend on
  // earlier edits having reached the node.
  d->updateCommandLineModuleNodeFromUi(node);
  this->run(node, wait);
}

// Runs the node as it stands: unlike apply(), it does not write the panel's values first.
void qTarnelCLIModuleWidget::run(vtkKSDLCommandLineModuleNode* node, bool wait)
{
  Q_D(qTarnelCLIModuleWidget);
  vtkTarnelCLIModuleLogic* logic = d->logic();
  if (!node || !logic)
  {
    return;
  }
  if (wait)
  {
    logic->ApplyAndWait(node, true);
  }
  else
  {
    logic->Apply(node, true);
  }
}

void qTarnelCLIModuleWidget::cancel()
{
  Q_D(qTarnelCLIModuleWidget);
  // The cast may give null; the overload below tests for it.
  this->cancel(vtkKSDLCommandLineModuleNode::SafeDownCast(d->KSDLCommandLineModuleNodeSelector->currentNode()));
}

void qTarnelCLIModuleWidget::cancel(vtkKSDLCommandLineModuleNode* node)
{
  if (node)
  {
    node->Cancel();
  }
}

void qTarnelCLIModuleWidget::reset()
{
  Q_D(qTarnelCLIModuleWidget);
  if (d->CommandLineModuleNode && d->logic())
  {
    // Replaces the whole description, and with it every parameter value. No widget is touched
    // here: the panel follows through the node's ModifiedEvent.
    d->CommandLineModuleNode->SetModuleDescription(d->description());
  }
}

void qTarnelCLIModuleWidget::setAutoRun(bool enable)
{
  Q_D(qTarnelCLIModuleWidget);
  if (d->CommandLineModuleNode)
  {
    d->CommandLineModuleNode->SetAutoRun(enable);
  }
}

void qTarnelCLIModuleWidget::setAutoRunBit(int bit, bool enable)
{
  Q_D(qTarnelCLIModuleWidget);
  if (!d->CommandLineModuleNode)
  {
    return;
  }
  const int mode = d->CommandLineModuleNode->GetAutoRunMode();
  // Changes one flag and keeps the others: with mode 5, enabling bit 2 gives 7, and disabling bit
  // 4 gives 1.
  d->CommandLineModuleNode->SetAutoRunMode(enable ? (mode | bit) : (mode & ~bit));
}

// toggled(bool) cannot say which flag it stands for, so each menu action has a slot of its own
// that supplies the bit.
void qTarnelCLIModuleWidget::setAutoRunWhenParameterChanged(bool enable)
{
  this->setAutoRunBit(vtkKSDLCommandLineModuleNode::AutoRunOnChangedParameter, enable);
}

void qTarnelCLIModuleWidget::setAutoRunWhenInputModified(bool enable)
{
  this->setAutoRunBit(vtkKSDLCommandLineModuleNode::AutoRunOnModifiedInput, enable);
}

void qTarnelCLIModuleWidget::setAutoRunOnOtherInputEvents(bool enable)
{
  this->setAutoRunBit(vtkKSDLCommandLineModuleNode::AutoRunOnOtherInputEvents, enable);
}

void qTarnelCLIModuleWidget::setAutoRunCancelsRunningProcess(bool enable)
{
  this->setAutoRunBit(vtkKSDLCommandLineModuleNode::AutoRunCancelsRunningProcess, enable);
}

// Makes sure a parameter set exists once the panel is opened. Unlike
// addCommandLineModuleNodeFromUi(), it does not copy the panel's values, so the new set shows the
// module's defaults.
void qTarnelCLIModuleWidget::enter()
{
  Q_D(qTarnelCLIModuleWidget);
  this->Superclass::enter();
  if (d->KSDLCommandLineModuleNodeSelector->currentNode())
  {
    return;
  }
  vtkKSDLNode* node = nullptr;
  {
    // Keeps the node from being shown before it has its description; the call at the end then
    // shows it complete.
    const bool wasBlocked = d->KSDLCommandLineModuleNodeSelector->blockSignals(true);
    node = d->KSDLCommandLineModuleNodeSelector->addNode();
    d->setDefaultNodeValue(node);
    // Restores the earlier state, so signals stay blocked if a caller had blocked them.
    d->KSDLCommandLineModuleNodeSelector->blockSignals(wasBlocked);
  }
  this->setCurrentCommandLineModuleNode(node);
}

double qTarnelCLIModuleWidget::nodeEditable(vtkKSDLNode* node)
{
  Q_D(qTarnelCLIModuleWidget);
  vtkKSDLCommandLineModuleNode* cliNode = vtkKSDLCommandLineModuleNode::SafeDownCast(node);
  const char* attribute = cliNode ? cliNode->GetAttribute("CommandLineModule") : nullptr;
  // Answers 0.5 for a parameter set of this module and 0.0 for other nodes. The null test comes
  // first because comparing a std::string with a null pointer is undefined.
  return attribute && d->description().GetTitle() == attribute ? 0.5 : 0.0;
}

// Selects the node for editing and returns true, or logs a warning and returns false, with the
// selection unchanged, when it is not a parameter set of this module.
bool qTarnelCLIModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelCLIModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  const char* signature = "virtual bool qTarnelCLIModuleWidget::setEditedNode(vtkKSDLNode *, QString, QString)";
  vtkKSDLCommandLineModuleNode* cliNode = vtkKSDLCommandLineModuleNode::SafeDownCast(node);
  if (!cliNode)
  {
    qWarning() << signature << " failed: invalid input node";
    return false;
  }
  const char* attribute = cliNode->GetAttribute("CommandLineModule");
  if (!attribute)
  {
    qWarning() << signature << " failed: CommandLineModule attribute of node is not set";
    return false;
  }
  if (d->description().GetTitle() != attribute)
  {
    qWarning() << signature << " failed: mismatch of module title in CommandLineModule attribute of node";
    return false;
  }
  // Only the selector is set; its currentNodeChanged() carries the choice on to the panel.
  d->KSDLCommandLineModuleNodeSelector->setCurrentNode(cliNode);
  return true;
}
