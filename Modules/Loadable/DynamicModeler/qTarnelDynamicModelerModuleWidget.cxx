/*
 * Builds a panel at run time from what a modelling tool reports about its inputs, parameters and
 * outputs, and keeps it in step with one node of the scene. A tool button adds a node and selects
 * it in the tree; the selected node becomes ParameterNode, whose ModifiedEvent drives
 * updateWidgetFromKSDL(). Edits travel the other way through updateKSDLFromWidget(), and the
 * node's change then brings the panel up to date. Signals are blocked while editors are filled,
 * which keeps the two directions from calling each other endlessly. setup() has to come first,
 * since it creates the widgets and connections that the slots rely on.
 */
#include "qTarnelDynamicModelerModuleWidget.h"

#include "ui_qTarnelDynamicModelerModuleWidget.h"

#include <vtkKSDLDynamicModelerNode.h>
#include <vtkTarnelDynamicModelerLogic.h>
#include <vtkTarnelDynamicModelerTool.h>
#include <vtkTarnelDynamicModelerToolFactory.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>

#include <ctkCheckablePushButton.h>
#include <ctkCollapsibleButton.h>
#include <ctkDoubleSpinBox.h>

#include <vtkKSDLScene.h>

#include <vtkDoubleArray.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

//-----------------------------------------------------------------------------
class qTarnelDynamicModelerModuleWidgetPrivate : public Ui_qTarnelDynamicModelerModuleWidget
{
public:
  // Node shown in the panel, null when the tree's current item is not a dynamic modeler node. The
  // weak pointer does not keep the node alive and turns null when it is deleted, so users of this
  // field must check it.
  vtkWeakPointer<vtkKSDLDynamicModelerNode> ParameterNode;
  // Tool name for which the three sections were last built. It starts empty, which is also the
  // name used when there is no node, so a first refresh without a node does not count as a change
  // of tool.
  std::string CurrentToolName;
};

namespace
{
QStringList toStringList(vtkStringArray* array)
{
  QStringList list;
  // The null test sits in the loop condition, so a null array gives an empty list instead of a
  // crash.
  for (vtkIdType i = 0; array && i < array->GetNumberOfValues(); ++i)
  {
    list << QString::fromStdString(array->GetValue(i));
  }
  return list;
}

/// Removes every direct child widget of \a section (deleted later).
void clearSection(QWidget* section)
{
  // Only direct children are taken: the labels and editors sit inside a rows widget and go with
  // it. findChildren() returns a separate list, so detaching children inside the loop does not
  // disturb the iteration.
  for (QWidget* child : section->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
  {
    // Detaching takes effect at once, so later findChildren() calls on the section no longer see
    // the old editors, although they still exist until the event loop deletes them.
    child->setParent(nullptr);
    // Deletion has to wait because a rebuild can start from a signal of one of these very widgets:
    // picking a node in a selector changes the parameter node, which refreshes the panel and may
    // clear the section. Deleting directly would destroy the sender while its signal is still
    // being handled.
    child->deleteLater();
  }
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelDynamicModelerModuleWidget::qTarnelDynamicModelerModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDynamicModelerModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelDynamicModelerModuleWidget::~qTarnelDynamicModelerModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::setup()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  d->setupUi(this);
  this->Superclass::setup();

  d->SubjectHierarchyTreeView->setMultiSelection(false);
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(d->SubjectHierarchyTreeView->model());
  // The columns are looked up by role in the model, so they can be hidden only when the model is
  // of the expected type.
  if (model)
  {
    d->SubjectHierarchyTreeView->setColumnHidden(model->idColumn(), true);
    d->SubjectHierarchyTreeView->setColumnHidden(model->colorColumn(), true);
    d->SubjectHierarchyTreeView->setColumnHidden(model->transformColumn(), true);
    d->SubjectHierarchyTreeView->setColumnHidden(model->descriptionColumn(), true);
  }

  struct ToolButton
  {
    const char* ClassName;
    const char* Icon;
    int Row;
    int Column;
  };
  // One entry per tool button, with its cell in the button grid. Rows have five columns, 0 to 4,
  // and the table itself places nothing in row 0, column 0. A new tool needs an entry here with a
  // free cell to get a button.
  const ToolButton buttons[] = {
    { "vtkTarnelDynamicModelerPlaneCutTool", ":/Icons/PlaneCut.png", 0, 1 },
    { "vtkTarnelDynamicModelerCurveCutTool", ":/Icons/CurveCut.png", 0, 2 },
    { "vtkTarnelDynamicModelerBoundaryCutTool", ":/Icons/BoundaryCut.png", 0, 3 },
    { "vtkTarnelDynamicModelerExtrudeTool", ":/Icons/Extrude.png", 0, 4 },
    { "vtkTarnelDynamicModelerRevolveTool", ":/Icons/Revolve.png", 1, 0 },
    { "vtkTarnelDynamicModelerSubdivideTool", ":/Icons/Subdivide.png", 1, 1 },
    { "vtkTarnelDynamicModelerHollowTool", ":/Icons/Hollow.png", 1, 2 },
    { "vtkTarnelDynamicModelerMarginTool", ":/Icons/Margin.png", 1, 3 },
    { "vtkTarnelDynamicModelerMirrorTool", ":/Icons/Mirror.png", 1, 4 },
    { "vtkTarnelDynamicModelerAppendTool", ":/Icons/Append.png", 2, 0 },
    { "vtkTarnelDynamicModelerROICutTool", ":/Icons/ROICut.png", 2, 1 },
    { "vtkTarnelDynamicModelerSelectByPointsTool", ":/Icons/SelectByPoints.png", 2, 2 },
  };
  vtkTarnelDynamicModelerToolFactory* factory = vtkTarnelDynamicModelerToolFactory::GetInstance();
  for (const ToolButton& button : buttons)
  {
    vtkSmartPointer<vtkTarnelDynamicModelerTool> tool;
    // TakeReference() adopts the reference that came with the created tool without adding another,
    // so the tool is released at the end of each pass. It is needed only long enough for
    // addToolButton() to read its name.
    tool.TakeReference(factory->CreateToolByClassName(button.ClassName));
    // A class name for which the factory gives no tool leaves its cell empty, and the other
    // buttons are still added.
    if (tool)
    {
      this->addToolButton(QIcon(button.Icon), tool, button.Row, button.Column);
    }
  }

  connect(d->SubjectHierarchyTreeView, SIGNAL(currentItemChanged(vtkIdType)), this, SLOT(onParameterNodeChanged()));
  // The check box and the button itself share one slot, which tells the two cases apart by reading
  // the check state.
  connect(d->ApplyButton, SIGNAL(checkStateChanged(Qt::CheckState)), this, SLOT(onApplyButtonClicked()));
  connect(d->ApplyButton, SIGNAL(clicked()), this, SLOT(onApplyButtonClicked()));
  // Hidden explicitly because a first refresh without a node finds the tool name unchanged (both
  // empty) and so does not reach rebuildParameterWidgets(), which otherwise sets the visibility.
  d->ParametersCollapsibleButton->setVisible(false);
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::addToolButton(QIcon icon, vtkTarnelDynamicModelerTool* tool, int row,
  int column)
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  if (!tool)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid tool object!";
    return;
  }
  QPushButton* button = new QPushButton();
  button->setIcon(icon);
  // A null name is turned into an empty string, and the button is then left without tool tip,
  // property and object name.
  const QString name = QString::fromUtf8(tool->GetName() ? tool->GetName() : "");
  if (!name.isEmpty())
  {
    button->setToolTip(name);
    // onAddToolClicked() reads this property to learn which tool to assign, so the property name
    // must match there.
    button->setProperty("ToolName", name);
    // remove() changes the string in place, hence the copy of the constant name. A tool called "A
    // b" gives the object name "AbToolButton".
    button->setObjectName(QString(name).remove(' ') + "ToolButton");
  }
  d->ButtonLayout->addWidget(button, row, column);
  connect(button, SIGNAL(clicked()), this, SLOT(onAddToolClicked()));
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::onAddToolClicked()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  // The slot serves every tool button and identifies the one clicked through sender(). Called
  // directly rather than by a signal, it finds no button and does nothing.
  QPushButton* button = qobject_cast<QPushButton*>(this->sender());
  vtkKSDLScene* scene = this->ksdlScene();
  if (!button || !scene)
  {
    return;
  }
  const QByteArray toolName = button->property("ToolName").toString().toUtf8();
  // The tool name is the base for a unique node name, so the same tool can be added several times
  // and still be told apart in the tree.
  const std::string name = scene->GenerateUniqueName(toolName.constData());
  vtkSmartPointer<vtkKSDLDynamicModelerNode> node = vtkSmartPointer<vtkKSDLDynamicModelerNode>::New();
  node->SetName(name.c_str());
  // Name and tool are set before the node enters the scene, so whoever reacts to its addition sees
  // a node that already knows its tool.
  node->SetToolName(toolName.constData());
  scene->AddNode(node);
  // Making the node current emits currentItemChanged, which leads to onParameterNodeChanged() and
  // so shows the new node's inputs and parameters.
  d->SubjectHierarchyTreeView->setCurrentNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::onParameterNodeChanged()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // During batch processing the selection change is ignored, and ParameterNode and the panel stay
  // as they were.
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  // Other kinds of item can be selected in the tree; the cast then gives null and the panel is
  // refreshed as having no node.
  vtkKSDLDynamicModelerNode* node = vtkKSDLDynamicModelerNode::SafeDownCast(d->SubjectHierarchyTreeView->currentNode());
  // The observation moves from the old node to the new one, so this must come before ParameterNode
  // is overwritten. With a null new node only the old connection is removed.
  this->qvtkReconnect(d->ParameterNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->ParameterNode = node;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  vtkTarnelDynamicModelerTool* tool = logic && node ? logic->GetDynamicModelerTool(node) : nullptr;
  // A tool is looked up only when there is a node, so a non-null tool implies a non-null node for
  // the two checks that follow. Without a tool the button is disabled.
  d->ApplyButton->setEnabled(tool && tool->HasRequiredInputs(node) && tool->HasOutput(node));

  // A std::string must not be built from a null pointer, so a missing node or tool name becomes an
  // empty string.
  const std::string toolName = node && node->GetToolName() ? node->GetToolName() : "";
  // Rebuilding is limited to a change of tool, because it destroys the editors and with them the
  // keyboard focus. For two nodes with the same tool the existing editors are kept and refilled
  // below.
  if (toolName != d->CurrentToolName)
  {
    this->rebuildInputWidgets();
    this->rebuildParameterWidgets();
    this->rebuildOutputWidgets();
    d->CurrentToolName = toolName;
  }
  else if (this->isInputWidgetsRebuildRequired())
  {
    // With the same tool only the inputs can need new rows, as the number of selectors of a
    // repeatable input follows the number of its references.
    this->rebuildInputWidgets();
  }
  // Values are filled in after any rebuild, since new editors start without the node's values.
  this->updateInputWidgets();
  this->updateParameterWidgets();
  this->updateOutputWidgets();

  // Setting the check state would otherwise emit checkStateChanged and enter
  // onApplyButtonClicked(), which can run the tool during a mere refresh. The former blocking
  // state is restored rather than simply set to false, so nested calls keep working.
  const bool wasBlocked = d->ApplyButton->blockSignals(true);
  d->ApplyButton->setCheckState(node && node->GetContinuousUpdate() ? Qt::Checked : Qt::Unchecked);
  d->ApplyButton->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
bool qTarnelDynamicModelerModuleWidget::isInputWidgetsRebuildRequired()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  vtkTarnelDynamicModelerTool* tool = logic && node ? logic->GetDynamicModelerTool(node) : nullptr;
  if (!tool)
  {
    // Without a tool the rebuild only empties and disables the input section, so asking for it is
    // harmless and removes leftover selectors.
    return true;
  }
  QMap<QString, int> selectorsPerRole;
  for (qKSDLNodeComboBox* selector : d->InputNodesCollapsibleButton->findChildren<qKSDLNodeComboBox*>())
  {
    // operator[] inserts a zero for a role met for the first time, so the count needs no setup.
    selectorsPerRole[selector->property("ReferenceRole").toString()] += 1;
  }
  for (int i = 0; i < tool->GetNumberOfInputNodes(); ++i)
  {
    const std::string role = tool->GetNthInputNodeReferenceRole(i);
    // One selector for a single input, one per reference and an empty one
    // for a repeatable input.
    const int expected = tool->GetNthInputNodeRepeatable(i) ? node->GetNumberOfNodeReferences(role.c_str()) + 1 : 1;
    // value() gives 0 for a role without selectors, which never equals the expected count of at
    // least 1. Example: a repeatable input with two references has three selectors; choosing a
    // node in the empty third one makes three references, four selectors are then expected, and
    // the rebuild adds the new empty one.
    if (selectorsPerRole.value(QString::fromStdString(role)) != expected)
    {
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::rebuildInputWidgets()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  // Clearing comes before the early return, so that rows of an earlier tool also vanish when there
  // is nothing to show now.
  clearSection(d->InputNodesCollapsibleButton);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  vtkTarnelDynamicModelerTool* tool = logic && node ? logic->GetDynamicModelerTool(node) : nullptr;
  if (!tool || tool->GetNumberOfInputNodes() == 0)
  {
    d->InputNodesCollapsibleButton->setEnabled(false);
    return;
  }
  d->InputNodesCollapsibleButton->setEnabled(true);
  QWidget* rows = new QWidget();
  QFormLayout* layout = new QFormLayout(rows);
  // The layout has to belong to the input section, because clearSection() and the findChildren()
  // calls look for the rows there. The same holds for the layouts of the other two sections.
  d->verticalLayout_3->addWidget(rows);
  for (int i = 0; i < tool->GetNumberOfInputNodes(); ++i)
  {
    const QString name = QString::fromStdString(tool->GetNthInputNodeName(i));
    const QString description = QString::fromStdString(tool->GetNthInputNodeDescription(i));
    const std::string role = tool->GetNthInputNodeReferenceRole(i);
    const QStringList classNames = toStringList(tool->GetNthInputNodeClassNames(i));
    const bool repeatable = tool->GetNthInputNodeRepeatable(i);
    // This count must agree with the one in isInputWidgetsRebuildRequired(); if they differed,
    // each refresh would rebuild the section again.
    const int selectors = repeatable ? node->GetNumberOfNodeReferences(role.c_str()) + 1 : 1;
    for (int j = 0; j < selectors; ++j)
    {
      // Labels count from 1 while the selector index counts from 0: the first selector of a
      // repeatable input "Model" reads "Model [1]:", that of a single input just "Model:".
      QLabel* label = new QLabel(repeatable ? QString("%1 [%2]:").arg(name).arg(j + 1) : name + ":");
      label->setToolTip(description);
      qKSDLNodeComboBox* selector = new qKSDLNodeComboBox(static_cast<QWidget*>(nullptr));
      selector->setNodeTypes(classNames);
      selector->setToolTip(description);
      selector->setNoneEnabled(true);
      selector->setKSDLScene(this->ksdlScene());
      // The role and the selector index are the link back to the node: updateInputWidgets() uses
      // both to find the reference to show, updateKSDLFromWidget() uses the role to store the
      // choice.
      selector->setProperty("ReferenceRole", QString::fromStdString(role));
      selector->setProperty("InputIndex", i);
      selector->setProperty("InputSelectorIndex", j);
      // Inputs can only be picked from existing nodes, whereas the output selectors also allow
      // nodes to be added, removed and renamed.
      selector->setAddEnabled(false);
      selector->setRemoveEnabled(false);
      selector->setRenameEnabled(false);
      selector->setObjectName(QString::fromStdString(role) + QString("_%1").arg(j));
      layout->addRow(label, selector);
      // Connected last, so that setting up the selector, including giving it the scene, does not
      // write a half-built panel back to the node.
      connect(selector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(updateKSDLFromWidget()));
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::rebuildParameterWidgets()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  clearSection(d->ParametersCollapsibleButton);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  vtkTarnelDynamicModelerTool* tool = logic && node ? logic->GetDynamicModelerTool(node) : nullptr;
  if (!tool || tool->GetNumberOfInputParameters() == 0)
  {
    // A tool without parameters hides this section altogether; the input and output sections are
    // only disabled in the same situation.
    d->ParametersCollapsibleButton->setEnabled(false);
    d->ParametersCollapsibleButton->setVisible(false);
    return;
  }
  d->ParametersCollapsibleButton->setEnabled(true);
  d->ParametersCollapsibleButton->setVisible(true);
  QWidget* rows = new QWidget();
  QFormLayout* layout = new QFormLayout(rows);
  d->verticalLayout_4->addWidget(rows);
  for (int i = 0; i < tool->GetNumberOfInputParameters(); ++i)
  {
    const QString name = QString::fromStdString(tool->GetNthInputParameterName(i));
    const QString description = QString::fromStdString(tool->GetNthInputParameterDescription(i));
    const QString attributeName = QString::fromStdString(tool->GetNthInputParameterAttributeName(i));
    QLabel* label = new QLabel(name + ":");
    label->setToolTip(description);
    QWidget* editor = nullptr;
    switch (tool->GetNthInputParameterType(i))
    {
      case vtkTarnelDynamicModelerTool::PARAMETER_STRING_ENUM:
      {
        QComboBox* comboBox = new QComboBox();
        for (const QString& value : toStringList(tool->GetNthInputParameterPossibleValues(i)))
        {
          comboBox->addItem(value);
        }
        // Connected after the items are added, because the first item moves the current index from
        // -1 to 0, and that signal would store the first choice over the node's own value. The
        // other editors are likewise connected after their range is set.
        connect(comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(updateKSDLFromWidget()));
        editor = comboBox;
        break;
      }
      case vtkTarnelDynamicModelerTool::PARAMETER_BOOL:
      {
        QCheckBox* checkBox = new QCheckBox();
        connect(checkBox, SIGNAL(stateChanged(int)), this, SLOT(updateKSDLFromWidget()));
        editor = checkBox;
        break;
      }
      case vtkTarnelDynamicModelerTool::PARAMETER_INT:
      {
        QSpinBox* spinBox = new QSpinBox();
        vtkDoubleArray* range = tool->GetNthInputParameterNumberRange(i);
        // A range is used only when both ends are present; otherwise the spin box keeps its
        // default limits.
        if (range && range->GetNumberOfValues() >= 2)
        {
          // The range is given in doubles and is rounded to the nearest integers, where a plain
          // cast would cut off the fraction: 0.6 to 9.5 becomes 1 to 10 instead of 0 to 9.
          spinBox->setRange(static_cast<int>(std::round(range->GetValue(0))),
            static_cast<int>(std::round(range->GetValue(1))));
        }
        const double step = tool->GetNthInputParameterNumberSingleStep(i);
        // A step of 1 or more is lowered to a power of ten: for 25, log10 is about 1.4, floor
        // gives 1, and the step becomes 10. A step of 0 takes the other branch, since its
        // logarithm is not finite.
        spinBox->setSingleStep(step > 0 ? static_cast<int>(std::pow(10.0, std::floor(std::log10(step)))) : 0);
        connect(spinBox, SIGNAL(valueChanged(int)), this, SLOT(updateKSDLFromWidget()));
        editor = spinBox;
        break;
      }
      case vtkTarnelDynamicModelerTool::PARAMETER_DOUBLE:
      {
        ctkDoubleSpinBox* spinBox = new ctkDoubleSpinBox();
        vtkDoubleArray* range = tool->GetNthInputParameterNumberRange(i);
        // The decimals are set before the range because a double spin box rounds its limits to the
        // decimals in force. With two decimals a minimum of 0.001 would turn into 0.00.
        spinBox->setDecimals(tool->GetNthInputParameterNumberDecimals(i));
        if (range && range->GetNumberOfValues() >= 2)
        {
          spinBox->setMinimum(range->GetValue(0));
          spinBox->setMaximum(range->GetValue(1));
        }
        spinBox->setSingleStep(tool->GetNthInputParameterNumberSingleStep(i));
        connect(spinBox, SIGNAL(valueChanged(double)), this, SLOT(updateKSDLFromWidget()));
        editor = spinBox;
        break;
      }
      // Parameter types without an editor of their own are edited as plain text.
      default:
      {
        QLineEdit* lineEdit = new QLineEdit();
        connect(lineEdit, SIGNAL(textChanged(QString)), this, SLOT(updateKSDLFromWidget()));
        editor = lineEdit;
        break;
      }
    }
    // The attribute name is stored twice for the two directions: as object name it lets
    // updateParameterWidgets() find the editor, as property it tells updateKSDLFromWidget() which
    // node attribute to write.
    editor->setObjectName(attributeName);
    editor->setProperty("AttributeName", attributeName);
    editor->setToolTip(description);
    layout->addRow(label, editor);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::rebuildOutputWidgets()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  clearSection(d->OutputNodesCollapsibleButton);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  vtkTarnelDynamicModelerTool* tool = logic && node ? logic->GetDynamicModelerTool(node) : nullptr;
  if (!tool || tool->GetNumberOfOutputNodes() == 0)
  {
    d->OutputNodesCollapsibleButton->setEnabled(false);
    return;
  }
  d->OutputNodesCollapsibleButton->setEnabled(true);
  QWidget* rows = new QWidget();
  QFormLayout* layout = new QFormLayout(rows);
  d->verticalLayout_5->addWidget(rows);
  for (int i = 0; i < tool->GetNumberOfOutputNodes(); ++i)
  {
    const QString description = QString::fromStdString(tool->GetNthOutputNodeDescription(i));
    const QString role = QString::fromStdString(tool->GetNthOutputNodeReferenceRole(i));
    QLabel* label = new QLabel(QString::fromStdString(tool->GetNthOutputNodeName(i)) + ":");
    label->setToolTip(description);
    qKSDLNodeComboBox* selector = new qKSDLNodeComboBox(static_cast<QWidget*>(nullptr));
    selector->setNodeTypes(toStringList(tool->GetNthOutputNodeClassNames(i)));
    selector->setToolTip(description);
    selector->setNoneEnabled(true);
    selector->setAddEnabled(true);
    selector->setRemoveEnabled(true);
    selector->setRenameEnabled(true);
    selector->setKSDLScene(this->ksdlScene());
    selector->setProperty("ReferenceRole", role);
    // An output role has one selector, so the role alone serves as object name, without the index
    // added for inputs.
    selector->setObjectName(role);
    layout->addRow(label, selector);
    connect(selector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(updateKSDLFromWidget()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::updateInputWidgets()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  if (!node)
  {
    return;
  }
  for (qKSDLNodeComboBox* selector : d->InputNodesCollapsibleButton->findChildren<qKSDLNodeComboBox*>())
  {
    const QByteArray role = selector->property("ReferenceRole").toString().toUtf8();
    const int index = selector->property("InputSelectorIndex").toInt();
    // Unblocked, the first selector to change would call updateKSDLFromWidget(), which would store
    // the still outdated choices of the remaining selectors in the node.
    const bool wasBlocked = selector->blockSignals(true);
    // The extra selector of a repeatable input asks for the index just past the last reference and
    // so shows no node.
    selector->setCurrentNode(node->GetNthNodeReference(role.constData(), index));
    selector->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::updateOutputWidgets()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  if (!node)
  {
    return;
  }
  for (qKSDLNodeComboBox* selector : d->OutputNodesCollapsibleButton->findChildren<qKSDLNodeComboBox*>())
  {
    const QByteArray role = selector->property("ReferenceRole").toString().toUtf8();
    // Blocked for the same reason as the inputs: a refresh must not write back to the node.
    const bool wasBlocked = selector->blockSignals(true);
    selector->setCurrentNode(node->GetNodeReference(role.constData()));
    selector->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::updateParameterWidgets()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  vtkTarnelDynamicModelerTool* tool = logic && node ? logic->GetDynamicModelerTool(node) : nullptr;
  if (!tool)
  {
    return;
  }
  for (int i = 0; i < tool->GetNumberOfInputParameters(); ++i)
  {
    const QString attributeName = QString::fromStdString(tool->GetNthInputParameterAttributeName(i));
    // The value is read through the tool, not straight from the attribute, and arrives as a
    // variant that is converted below to suit the editor.
    const vtkVariant value = tool->GetNthInputParameterValue(i, node);
    QWidget* editor = nullptr;
    const int type = tool->GetNthInputParameterType(i);
    // The search goes by type and name together, so these cases must match the editor classes
    // created in rebuildParameterWidgets(). A new parameter type needs a case in both places.
    switch (type)
    {
      case vtkTarnelDynamicModelerTool::PARAMETER_STRING_ENUM:
        editor = d->ParametersCollapsibleButton->findChild<QComboBox*>(attributeName);
        break;
      case vtkTarnelDynamicModelerTool::PARAMETER_BOOL:
        editor = d->ParametersCollapsibleButton->findChild<QCheckBox*>(attributeName);
        break;
      case vtkTarnelDynamicModelerTool::PARAMETER_INT:
        editor = d->ParametersCollapsibleButton->findChild<QSpinBox*>(attributeName);
        break;
      case vtkTarnelDynamicModelerTool::PARAMETER_DOUBLE:
        editor = d->ParametersCollapsibleButton->findChild<ctkDoubleSpinBox*>(attributeName);
        break;
      default: editor = d->ParametersCollapsibleButton->findChild<QLineEdit*>(attributeName); break;
    }
    if (!editor)
    {
      qCritical() << Q_FUNC_INFO << ": Could not find widget for parameter "
                  << QString::fromStdString(tool->GetNthInputParameterName(i));
      // One missing editor is logged and skipped, and the remaining parameters are still
      // refreshed.
      continue;
    }
    const bool wasBlocked = editor->blockSignals(true);
    if (QComboBox* comboBox = qobject_cast<QComboBox*>(editor))
    {
      // The match is exact and case-sensitive. findText() returns -1 for a value not in the list,
      // which leaves the combo box with nothing selected.
      comboBox->setCurrentIndex(
        comboBox->findText(QString::fromStdString(value.ToString()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    else if (QCheckBox* checkBox = qobject_cast<QCheckBox*>(editor))
    {
      checkBox->setChecked(value.ToInt() != 0);
    }
    else if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(editor))
    {
      spinBox->setValue(value.ToInt());
    }
    else if (ctkDoubleSpinBox* doubleSpinBox = qobject_cast<ctkDoubleSpinBox*>(editor))
    {
      doubleSpinBox->setValue(value.ToDouble());
    }
    else if (QLineEdit* lineEdit = qobject_cast<QLineEdit*>(editor))
    {
      // setText() moves the cursor to the end. As each keystroke comes back here through the node,
      // someone typing in the middle of a text would lose their place without this restore.
      const int cursor = lineEdit->cursorPosition();
      lineEdit->setText(QString::fromStdString(value.ToString()));
      lineEdit->setCursorPosition(cursor);
    }
    editor->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::updateKSDLFromWidget()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  if (!node)
  {
    return;
  }
  // Holds back the node's modified event until this method returns. Otherwise the first change
  // below, such as the removal of the references, would refresh the panel at once: the selectors
  // would be emptied before they are read, and a rebuild could remove widgets from the lists being
  // looped over.
  KSDLNodeModifyBlocker blocker(node);
  node->SetContinuousUpdate(d->ApplyButton->checkState() == Qt::Checked);
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  vtkTarnelDynamicModelerTool* tool = logic ? logic->GetDynamicModelerTool(node) : nullptr;
  if (!tool)
  {
    // With no tool to describe the inputs and parameters only the continuous update flag is
    // stored.
    return;
  }
  for (int i = 0; i < tool->GetNumberOfInputNodes(); ++i)
  {
    // The references are added one by one below, so each role is emptied first; otherwise every
    // edit would pile new references on top of the old ones.
    node->RemoveNodeReferenceIDs(tool->GetNthInputNodeReferenceRole(i).c_str());
  }
  for (qKSDLNodeComboBox* selector : d->InputNodesCollapsibleButton->findChildren<qKSDLNodeComboBox*>())
  {
    const QByteArray role = selector->property("ReferenceRole").toString().toUtf8();
    const QByteArray id = selector->currentNodeID().toUtf8();
    // Selectors of a repeatable input share one role and are visited in the order they were
    // created, so their references are stored in the order of the rows.
    node->AddNodeReferenceID(role.constData(), id.constData());
  }
  for (qKSDLNodeComboBox* selector : d->OutputNodesCollapsibleButton->findChildren<qKSDLNodeComboBox*>())
  {
    const QByteArray role = selector->property("ReferenceRole").toString().toUtf8();
    const QByteArray id = selector->currentNodeID().toUtf8();
    // An output role holds a single node, so setting the reference replaces the former one and no
    // clearing is needed.
    node->SetNodeReferenceID(role.constData(), id.constData());
  }

  // Tool tip and check box are put back to normal first, so that a warning from an earlier edit
  // goes away once the circular reference is resolved.
  d->ApplyButton->setToolTip(QString());
  d->ApplyButton->setCheckBoxUserCheckable(true);
  // Checked only after the new references are in the node, as the answer depends on them. A tool
  // that reads its own output would set itself off again and again under continuous update, so the
  // flag stored above is taken back.
  if (logic->HasCircularReference(node))
  {
    node->SetContinuousUpdate(false);
    d->ApplyButton->setToolTip(tr("Output node detected in input. Continuous update is not availiable."));
    d->ApplyButton->setCheckBoxUserCheckable(false);
  }

  // The search is recursive and also returns labels, the rows widget and the inner parts of spin
  // boxes, such as their line edits. Only the editors carry the AttributeName property, so the
  // others are skipped.
  for (QWidget* widget : d->ParametersCollapsibleButton->findChildren<QWidget*>())
  {
    const QString attributeName = widget->property("AttributeName").toString();
    if (attributeName.isEmpty())
    {
      continue;
    }
    QString value;
    if (QCheckBox* checkBox = qobject_cast<QCheckBox*>(widget))
    {
      // Attributes are text, so a check box is stored as "1" or "0"; updateParameterWidgets()
      // turns it back with ToInt() != 0.
      value = checkBox->isChecked() ? "1" : "0";
    }
    else if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(widget))
    {
      value = QString::number(spinBox->value());
    }
    else if (ctkDoubleSpinBox* doubleSpinBox = qobject_cast<ctkDoubleSpinBox*>(widget))
    {
      value = QString::fromStdString(vtkVariant(doubleSpinBox->value()).ToString());
    }
    else if (QLineEdit* lineEdit = qobject_cast<QLineEdit*>(widget))
    {
      value = lineEdit->text();
    }
    else if (QComboBox* comboBox = qobject_cast<QComboBox*>(widget))
    {
      value = comboBox->currentText();
    }
    else
    {
      continue;
    }
    // The conversion to UTF-8 yields temporary byte arrays that live until the end of this
    // statement, so the pointers are valid for the call but must not be kept.
    node->SetAttribute(attributeName.toUtf8().constData(), value.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModuleWidget::onApplyButtonClicked()
{
  Q_D(qTarnelDynamicModelerModuleWidget);
  vtkKSDLDynamicModelerNode* node = d->ParameterNode;
  if (!node)
  {
    return;
  }
  // The panel is written to the node first, so that the tool runs with the values on display and
  // the continuous update flag follows the check box.
  this->updateKSDLFromWidget();
  // With the box checked, running is left to continuous update. Otherwise the tool runs once, and
  // this is also the path taken when the box has just been unchecked.
  if (d->ApplyButton->checkState() == Qt::Checked)
  {
    return;
  }
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  // ParameterNode is read again instead of using the local pointer, because updating the node can
  // set off other code, and the weak pointer is null if the node was deleted meanwhile.
  if (logic && d->ParameterNode)
  {
    logic->RunDynamicModelerTool(d->ParameterNode);
  }
}
