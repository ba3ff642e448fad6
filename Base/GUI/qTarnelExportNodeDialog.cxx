/*
 * Lets the user choose format, options, file name and folder, then exports one or several scene
 * nodes through the core IO manager. exec() turns node IDs into nodes and passes them to setup(),
 * which sets the check boxes and has populateNodeTypeWidgetSets() place one NodeTypeWidgetSet per
 * node class into the form. nodeList() derives the nodes to export from the check boxes, and the
 * other steps ask it instead of keeping their own list. Widget sets and last used choices outlive
 * a run, so a later run starts from them. accept() closes the dialog only when exportNodes()
 * reports success.
 */
#include "qTarnelExportNodeDialog_p.h"

#include "qTarnelApplication.h"
#include "qTarnelFileWriterOptionsWidget.h"

#include <qTarnelCoreIOManager.h>
#include <qTarnelIOOptions.h>

#include <ctkPathLineEdit.h>

#include <vtkCommand.h>
#include <vtkDataFileFormatHelper.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkNew.h>

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace
{
// Null when there is no application object; the callers in this code test the result before using
// it.
qTarnelCoreIOManager* coreIOManager()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->coreIOManager() : nullptr;
}

// Accepts null and gives an empty string for it, so that the results of C-string getters can be
// passed without a test.
QString fromUtf8(const char* text)
{
  return QString::fromUtf8(text ? text : "");
}

QString nodeName(vtkKSDLStorableNode* node)
{
  return node ? fromUtf8(node->GetName()) : QString();
}

/// The extension of a format text; none for a folder ("*").
QString formatExtension(const QString& format)
{
  const QString extension =
    QString::fromUtf8(vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8().constData()).c_str());
  // Callers append the result to a file name as it is, so the "*" must not get through.
  return extension == "*" ? QString() : extension;
}

/// Shows a message box with an OK button.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  qTarnelApplication::runModal(&box);
}
} // namespace

//-----------------------------------------------------------------------------
// NodeTypeWidgetSet

NodeTypeWidgetSet::NodeTypeWidgetSet(QWidget* parent, vtkKSDLStorableNode* node, vtkKSDLScene* scene)
  : QObject(nullptr)
  , Node(node)
  , Type(node ? fromUtf8(node->GetClassName()) : QString())
{
  // The combo box and the stack of option pages are children of the frame, so deleting the frame
  // deletes them too.
  this->Frame = new QFrame(parent);
  this->Layout = new QVBoxLayout(this->Frame);
  this->ExportFormatComboBox = new QComboBox(this->Frame);
  this->OptionsStackedWidget = new QStackedWidget(this->Frame);
  // This empty page must stay the first one: makeOptionsStackedWidgetBlank() selects it by index
  // 0.
  this->OptionsStackedWidget->addWidget(new QWidget(this->OptionsStackedWidget));
  this->Layout->addWidget(this->ExportFormatComboBox);
  this->Layout->addWidget(this->OptionsStackedWidget);

  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    // The destructor does not run for an object whose constructor throws, so the frame, which
    // already belongs to the parent, is deleted here. The label does not exist yet at this point.
    delete this->Frame.data();
    throw std::runtime_error("NodeTypeWidgetSet: Core IO manager not found.");
  }

  // Without a storage node this stays a bare dot, and the preselection below normally falls to the
  // default extension.
  QString currentSuffix = ".";
  QString defaultExtension;
  vtkKSDLStorageNode* storageNode = node ? node->GetStorageNode() : nullptr;
  if (storageNode)
  {
    defaultExtension = fromUtf8(storageNode->GetDefaultWriteFileExtension());
    currentSuffix = qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(node);
  }
  else if (node && scene && !node->GetDefaultStorageNodeClassName().empty())
  {
    // A node without a storage node cannot tell its default extension, so a temporary storage node
    // is created just to be asked. Take() adopts the reference that CreateNodeByClass() returns,
    // so the object is released at the end of this block; it is not added to the scene here.
    vtkSmartPointer<vtkKSDLNode> temporary =
      vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(node->GetDefaultStorageNodeClassName().c_str()));
    if (vtkKSDLStorageNode* temporaryStorageNode = vtkKSDLStorageNode::SafeDownCast(temporary))
    {
      defaultExtension = fromUtf8(temporaryStorageNode->GetDefaultWriteFileExtension());
    }
  }

  int matchingIndex = -1;
  for (const QString& format : ioManager->fileWriterExtensions(node))
  {
    const QString extension =
      QString::fromUtf8(vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8().constData()).c_str());
    // The extension is stored as item data; the searches for a default extension and for an
    // extension typed by the user look there, not in the visible text.
    this->ExportFormatComboBox->addItem(format, extension);
    if (extension == currentSuffix)
    {
      matchingIndex = this->ExportFormatComboBox->count() - 1;
    }
  }
  // The format with the node's current suffix wins, the last one if several match. Otherwise the
  // default extension decides; it comes without a dot, so "nrrd" is searched as ".nrrd". If
  // neither is found, nothing is selected.
  int currentIndex = matchingIndex;
  if (currentIndex < 0 && !defaultExtension.isEmpty())
  {
    currentIndex = this->ExportFormatComboBox->findData("." + defaultExtension);
  }
  if (currentIndex >= 0)
  {
    this->ExportFormatComboBox->setCurrentIndex(currentIndex);
  }
  else
  {
    this->ExportFormatComboBox->setCurrentIndex(-1);
    // A combo box that is not editable can show nothing but its items. Making it editable with a
    // read-only line edit lets it show the prompt without letting the user type;
    // formatChangedSlot() takes this back.
    this->ExportFormatComboBox->setEditable(true);
    this->ExportFormatComboBox->lineEdit()->setReadOnly(true);
    this->ExportFormatComboBox->setEditText(tr("Select a format"));
  }
  // Connected after the preselection, so that the lines above do not trigger the slot; the first
  // options page is requested by hand below. It also comes before the dialog makes its own
  // connection to this signal, so the options page is already switched when the dialog's
  // formatChangedSlot() rebuilds the tab order.
  connect(this->ExportFormatComboBox, SIGNAL(currentTextChanged(QString)), this, SLOT(formatChangedSlot()));

  if (!this->updateOptionsWidget())
  {
    delete this->Frame.data();
    throw std::runtime_error(
      ("NodeTypeWidgetSet: Unable to initialize options widget for " + nodeName(node)).toStdString());
  }
  // The label sits in the form's label column, outside the frame, so it is a separate child of the
  // parent and has to be shown, hidden and deleted separately.
  this->Label = new QLabel(parent);
  this->setLabelText(QString());
}

NodeTypeWidgetSet::~NodeTypeWidgetSet()
{
  delete this->Label.data();
  delete this->Frame.data();
}

void NodeTypeWidgetSet::formatChangedSlot()
{
  // Ends the prompt state that the constructor may have set up; for a combo box that is already
  // not editable this does nothing.
  this->ExportFormatComboBox->setEditable(false);
  this->updateOptionsWidget();
}

// Shows the options page for the current format, creating it on first use. A format without
// options counts as success and shows the blank page; false means that the IO manager is missing
// or that the options object is not a widget of the expected type.
bool NodeTypeWidgetSet::updateOptionsWidget()
{
  const QString key = this->ExportFormatComboBox->currentText();
  // Pages are kept by format text, so values entered for one format survive a switch to another
  // format and back.
  if (qTarnelFileWriterOptionsWidget* cached = this->OptionsWidgetCache.value(key))
  {
    this->changeCurrentOptionsWidget(cached);
    return true;
  }
  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    qCritical() << Q_FUNC_INFO << "failed: Core IO manager not found.";
    return false;
  }
  qTarnelIOOptions* options = ioManager->fileWriterOptions(this->Node, key);
  if (!options)
  {
    this->changeCurrentOptionsWidget(nullptr);
    return true;
  }
  qTarnelFileWriterOptionsWidget* widget = dynamic_cast<qTarnelFileWriterOptionsWidget*>(options);
  if (!widget)
  {
    // Nothing has taken over the object at this point, so it is deleted here.
    delete options;
    qCritical() << Q_FUNC_INFO << "failed: Unable to get options widget for" << nodeName(this->Node);
    this->changeCurrentOptionsWidget(nullptr);
    return false;
  }
  // The stack becomes the owner of the page. This must come before changeCurrentOptionsWidget(),
  // which rejects a widget that is not in the stack.
  this->OptionsStackedWidget->addWidget(widget);
  widget->setObject(this->Node);
  // A widget without a layout or hint of its own reports the size (-1, -1); expandedTo() raises it
  // to (0, 0), as a minimum size must not be negative.
  widget->setMinimumSize(widget->sizeHint().expandedTo(QSize(0, 0)));
  // Focus chains are circular, so a widget that is its own successor is alone in its chain and
  // offers nothing to tab to.
  widget->setFocusPolicy(
    widget->nextInFocusChain() && widget->nextInFocusChain() != widget ? Qt::TabFocus : Qt::NoFocus);
  this->changeCurrentOptionsWidget(widget);
  this->OptionsWidgetCache[key] = widget;
  return true;
}

// Keeps CurrentOptionsWidget and the visible page in step: the pointer is null whenever the blank
// page is selected here. exportNodes() relies on this to know whether there are options to read.
void NodeTypeWidgetSet::changeCurrentOptionsWidget(qTarnelFileWriterOptionsWidget* widget)
{
  this->CurrentOptionsWidget = widget;
  if (!widget)
  {
    this->makeOptionsStackedWidgetBlank();
    return;
  }
  if (this->OptionsStackedWidget->indexOf(widget) < 0)
  {
    qCritical() << Q_FUNC_INFO << "has detected an error: options widget is not part of its associated stacked widget.";
    this->CurrentOptionsWidget = nullptr;
    this->makeOptionsStackedWidgetBlank();
    return;
  }
  this->OptionsStackedWidget->setCurrentWidget(widget);
  this->OptionsStackedWidget->setFocusPolicy(Qt::TabFocus);
  // The tab order names the stack and not its pages, so the proxy is what passes the focus on to
  // the page on show.
  this->OptionsStackedWidget->setFocusProxy(widget);
}

void NodeTypeWidgetSet::makeOptionsStackedWidgetBlank()
{
  this->OptionsStackedWidget->setCurrentIndex(0);
  // With no options to edit, the stack is left out of tabbing, and the proxy is cleared so that it
  // does not point to a hidden page.
  this->OptionsStackedWidget->setFocusPolicy(Qt::NoFocus);
  this->OptionsStackedWidget->setFocusProxy(nullptr);
}

QString NodeTypeWidgetSet::formatText() const
{
  return this->ExportFormatComboBox->currentText();
}

QString NodeTypeWidgetSet::extension() const
{
  // While the prompt is shown the index is -1, and the extension is empty.
  return this->ExportFormatComboBox->currentIndex() >= 0 ? this->ExportFormatComboBox->currentData().toString()
                                                         : QString();
}

QString NodeTypeWidgetSet::getTypeDisplayName() const
{
  return this->Node ? QString::fromStdString(this->Node->GetTypeDisplayName()) : QString();
}

void NodeTypeWidgetSet::setLabelText(const QString& text)
{
  if (!this->Label)
  {
    return;
  }
  // An empty text stands for the single-type form: the general caption without indent. With
  // several types the text names the type and is indented below the common heading.
  if (text.isEmpty())
  {
    this->Label->setText(QCoreApplication::translate("qTarnelExportNodeDialog", "Export format:"));
    this->Label->setIndent(0);
  }
  else
  {
    this->Label->setText(text);
    this->Label->setIndent(17);
  }
}

void NodeTypeWidgetSet::setMemberWidgetVisibility(bool visible)
{
  if (!this->Frame || !this->Label)
  {
    qCritical() << Q_FUNC_INFO << "failed: Member widgets are invalid!";
    return;
  }
  this->Frame->setVisible(visible);
  this->Label->setVisible(visible);
}

void NodeTypeWidgetSet::insertWidgetsAtRow(int row, QFormLayout* layout)
{
  layout->insertRow(row, this->Label, this->Frame);
  // A set that was in the form before was hidden by notifyRemovedFromDialog(), so it has to be
  // made visible again on insertion.
  this->setMemberWidgetVisibility(true);
}

void NodeTypeWidgetSet::notifyRemovedFromDialog()
{
  // The widgets are only hidden, so the chosen format and options are still there when the type
  // comes back.
  this->setMemberWidgetVisibility(false);
}

void NodeTypeWidgetSet::setFrameStyle(FrameStyle style)
{
  if (style == Framed)
  {
    this->Frame->setFrameShape(QFrame::StyledPanel);
    this->Layout->setContentsMargins(9, 9, 9, 9);
  }
  else
  {
    this->Frame->setFrameShape(QFrame::NoFrame);
    this->Layout->setContentsMargins(0, 0, 0, 0);
  }
}

//-----------------------------------------------------------------------------
// qTarnelExportNodeDialogPrivate

qTarnelExportNodeDialogPrivate::qTarnelExportNodeDialogPrivate(qTarnelExportNodeDialog& object)
  : QDialog(nullptr)
  , q_ptr(&object)
{
}

qTarnelExportNodeDialogPrivate::~qTarnelExportNodeDialogPrivate()
{
  // Runs before the QDialog base deletes its children, so each set deletes its own frame and label
  // while the dialog still exists.
  qDeleteAll(this->NodeTypeWidgetSets);
}

void qTarnelExportNodeDialogPrivate::init()
{
  // setupUi() assigns the object name from the form; a name set before is put back afterwards.
  const QString name = this->objectName();
  this->setupUi(this);
  if (!name.isEmpty())
  {
    this->setObjectName(name);
  }
  this->DirectoryPathLineEdit->setFilters(ctkPathLineEdit::Dirs);
  this->DirectoryPathLineEdit->setMinimumSize(this->DirectoryPathLineEdit->sizeHint());
  this->ButtonBox->button(QDialogButtonBox::Save)->setText(tr("&Export"));

  connect(this->ButtonBox, SIGNAL(accepted()), this, SLOT(accept()));
  connect(this->ButtonBox, SIGNAL(rejected()), this, SLOT(reject()));
  connect(this->FilenameLineEdit, SIGNAL(editingFinished()), this, SLOT(onFilenameEditingFinished()));
  connect(this->RecursiveChildrenCheckBox, SIGNAL(stateChanged(int)), this,
    SLOT(onNodeInclusionCheckboxStateChanged(int)));
  // This check box drives two slots, which run in the order of connection: first the node choice
  // and the format rows are updated, then the hierarchy check box.
  connect(this->IncludeChildrenCheckBox, SIGNAL(stateChanged(int)), this,
    SLOT(onNodeInclusionCheckboxStateChanged(int)));
  connect(this->IncludeChildrenCheckBox, SIGNAL(stateChanged(int)), this,
    SLOT(onIncludeChildrenCheckBoxStateChanged(int)));

  int row = -1;
  QFormLayout::ItemRole role;
  // The label marks where the type-specific rows begin: if it is in row 4, the first widget set
  // goes into row 5. Without it the index stays -1, and setup() refuses to go on.
  this->formLayout->getWidgetPosition(this->ExportFormatsLabel, &row, &role);
  if (row < 0)
  {
    qCritical() << Q_FUNC_INFO << "error: Could not find the expected placeholder widget for building the UI.";
    this->NodeTypeWidgetSetStartingFormLayoutIndex = -1;
  }
  else
  {
    this->NodeTypeWidgetSetStartingFormLayoutIndex = row + 1;
  }
}

// The single source for what will be exported: the selected node alone, or with "include children"
// one of the two child lists, which exec() fills with the selected node as well. The returned
// pointers are not counted; the member lists keep the nodes alive until the next setup().
QList<vtkKSDLStorableNode*> qTarnelExportNodeDialogPrivate::nodeList() const
{
  const QList<vtkSmartPointer<vtkKSDLStorableNode>>* list = &this->SelectedNodes;
  if (this->IncludeChildrenCheckBox->isChecked())
  {
    list = this->RecursiveChildrenCheckBox->isChecked() ? &this->NodesRecursive : &this->NodesNonrecursive;
  }
  QList<vtkKSDLStorableNode*> nodes;
  for (const vtkSmartPointer<vtkKSDLStorableNode>& node : *list)
  {
    nodes << node.GetPointer();
  }
  return nodes;
}

// Prepares one run of the dialog and must succeed before it is shown. The order matters: the node
// lists come first because nodeList() reads them, then the check boxes that choose between the
// lists, and last the format rows, which are built from nodeList().
bool qTarnelExportNodeDialogPrivate::setup(vtkKSDLScene* scene, const QList<vtkKSDLStorableNode*>& nodesNonrecursive,
  const QList<vtkKSDLStorableNode*>& nodesRecursive, vtkKSDLStorableNode* selectedNode,
  const QVariantHash& nodeIdToSubjectHierarchyPath)
{
  this->Scene = scene;
  this->NodesNonrecursive.clear();
  for (vtkKSDLStorableNode* node : nodesNonrecursive)
  {
    this->NodesNonrecursive << node;
  }
  this->NodesRecursive.clear();
  for (vtkKSDLStorableNode* node : nodesRecursive)
  {
    this->NodesRecursive << node;
  }
  this->NodeIdToSubjectHierarchyPath = nodeIdToSubjectHierarchyPath;
  this->SelectedNodes.clear();
  if (selectedNode)
  {
    this->SelectedNodes << selectedNode;
  }

  {
    // Without the blockers each setChecked() would call the slots, which rebuild the format rows
    // from a half-prepared state. The rows are built once, at the end of this method.
    const QSignalBlocker includeBlocker(this->IncludeChildrenCheckBox);
    const QSignalBlocker recursiveBlocker(this->RecursiveChildrenCheckBox);
    // Without a selected node there is nothing but children to export, so the box is forced on and
    // hidden.
    if (!selectedNode)
    {
      this->IncludeChildrenCheckBox->setChecked(true);
      this->IncludeChildrenCheckBox->setVisible(false);
    }
    else if (this->NodesRecursive.size() == 1)
    {
      this->IncludeChildrenCheckBox->setChecked(false);
      this->IncludeChildrenCheckBox->setVisible(false);
    }
    else
    {
      this->IncludeChildrenCheckBox->setChecked(this->LastUsedIncludeChildren);
      this->IncludeChildrenCheckBox->setVisible(true);
    }

    const bool includeChildren = this->IncludeChildrenCheckBox->isChecked();
    this->RecursiveChildrenCheckBox->setChecked(includeChildren && this->LastUsedRecursiveChildren);
    this->RecursiveChildrenCheckBox->setEnabled(includeChildren);
    // The recursive choice is offered only if it would add something: with A and B in the direct
    // list and A, B and C in the recursive one, C makes the box visible.
    bool recursiveAddsNodes = false;
    for (const vtkSmartPointer<vtkKSDLStorableNode>& node : this->NodesRecursive)
    {
      if (!this->NodesNonrecursive.contains(node))
      {
        recursiveAddsNodes = true;
        break;
      }
    }
    this->RecursiveChildrenCheckBox->setVisible(recursiveAddsNodes);
    // All nodes lie deeper than the first level; without recursion the export would be empty, so
    // it is forced on.
    if (this->NodesNonrecursive.isEmpty())
    {
      this->RecursiveChildrenCheckBox->setChecked(true);
      this->RecursiveChildrenCheckBox->setVisible(false);
    }

    const QSignalBlocker preserveBlocker(this->PreserveHierarchyCheckBox);
    const QSignalBlocker hardenBlocker(this->HardenTransformCheckBox);
    // Both calls read the inclusion check boxes, so they come after these have their final state.
    this->updateHardenTransformCheckBox();
    this->updatePreserveHierarchyCheckBox();
  }

  // The folder of the last export wins; before the first one the scene's root directory is
  // proposed, or nothing without a scene.
  this->DirectoryPathLineEdit->setCurrentPath(!this->LastUsedDirectory.isEmpty()
                                                ? this->LastUsedDirectory
                                                : (scene ? fromUtf8(scene->GetRootDirectory()) : QString()));

  if (this->NodeTypeWidgetSetStartingFormLayoutIndex < 0)
  {
    qCritical() << Q_FUNC_INFO << "failed: No row index available for the expected placeholder widget.";
    return false;
  }
  if (!this->populateNodeTypeWidgetSets())
  {
    qCritical() << Q_FUNC_INFO << "failed: Unable to populate node-type-specific widgets.";
    return false;
  }
  return true;
}

// Offers hardening only if at least one node to export has a parent transform. The box is also
// unchecked when hidden, because exportNodes() reads its state without looking at its visibility.
void qTarnelExportNodeDialogPrivate::updateHardenTransformCheckBox()
{
  bool transformed = false;
  for (vtkKSDLStorableNode* node : this->nodeList())
  {
    vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
    if (transformable && transformable->GetParentTransformNode())
    {
      transformed = true;
      break;
    }
  }
  if (transformed)
  {
    this->HardenTransformCheckBox->setVisible(true);
    this->HardenTransformCheckBox->setChecked(this->LastUsedHardenTransform);
  }
  else
  {
    this->HardenTransformCheckBox->setVisible(false);
    this->HardenTransformCheckBox->setChecked(false);
  }
}

void qTarnelExportNodeDialogPrivate::updatePreserveHierarchyCheckBox()
{
  this->PreserveHierarchyCheckBox->setVisible(this->SelectedNodes.isEmpty() || this->NodesRecursive.size() > 1);
  if (this->IncludeChildrenCheckBox->isChecked())
  {
    this->PreserveHierarchyCheckBox->setEnabled(true);
    this->PreserveHierarchyCheckBox->setChecked(this->LastUsedPreserveHierarchy);
  }
  else
  {
    // A selected node exported alone goes straight into the chosen folder, so the option is
    // cleared as well as disabled.
    this->PreserveHierarchyCheckBox->setChecked(false);
    this->PreserveHierarchyCheckBox->setEnabled(false);
  }
}

void qTarnelExportNodeDialogPrivate::onNodeInclusionCheckboxStateChanged(int state)
{
  Q_UNUSED(state);
  {
    // The recursive box is connected to this same slot; unblocked, clearing it would enter the
    // slot again and build the rows twice.
    const QSignalBlocker blocker(this->RecursiveChildrenCheckBox);
    if (this->IncludeChildrenCheckBox->isChecked())
    {
      this->RecursiveChildrenCheckBox->setEnabled(true);
    }
    else
    {
      this->RecursiveChildrenCheckBox->setChecked(false);
      this->RecursiveChildrenCheckBox->setEnabled(false);
    }
  }
  this->updateHardenTransformCheckBox();
  this->populateNodeTypeWidgetSets();
}

void qTarnelExportNodeDialogPrivate::onIncludeChildrenCheckBoxStateChanged(int state)
{
  Q_UNUSED(state);
  this->updatePreserveHierarchyCheckBox();
}

// Null when no set was made for the type. Callers that write their own message pass false for log
// to avoid a second one.
NodeTypeWidgetSet* qTarnelExportNodeDialogPrivate::getNodeTypeWidgetSetSafe(const NodeTypeWidgetSet::NodeType& type,
  bool log) const
{
  NodeTypeWidgetSet* group = this->NodeTypeWidgetSets.value(type, nullptr);
  if (!group && log)
  {
    qCritical() << Q_FUNC_INFO << "failed: Map of node-type-specific widgets is missing the node type" << type;
  }
  return group;
}

NodeTypeWidgetSet* qTarnelExportNodeDialogPrivate::theOnlyNodeTypeWidgetSet() const
{
  if (this->NodeTypesInDialog.size() != 1)
  {
    qCritical() << Q_FUNC_INFO << "failed: Expected exactly one node type.";
    return nullptr;
  }
  return this->getNodeTypeWidgetSetSafe(this->NodeTypesInDialog.first());
}

QComboBox* qTarnelExportNodeDialogPrivate::theOnlyExportFormatComboBox() const
{
  NodeTypeWidgetSet* group = this->theOnlyNodeTypeWidgetSet();
  return group ? group->ExportFormatComboBox : nullptr;
}

vtkKSDLStorableNode* qTarnelExportNodeDialogPrivate::theOnlyNode() const
{
  const QList<vtkKSDLStorableNode*> nodes = this->nodeList();
  if (nodes.size() != 1)
  {
    qCritical() << Q_FUNC_INFO << "failed: Expected there to be exactly one node to be exported.";
    return nullptr;
  }
  return nodes.first();
}

// Looks at the direct widgets of the layout; nested layouts and spacers are passed over, and a
// null layout counts as all invisible.
bool qTarnelExportNodeDialogPrivate::layoutWidgetsAllInvisible(QLayout* layout, QWidget* widget)
{
  if (!layout)
  {
    return true;
  }
  for (int i = 0; i < layout->count(); ++i)
  {
    QWidget* child = layout->itemAt(i) ? layout->itemAt(i)->widget() : nullptr;
    // isVisibleTo() tells whether the child would show if the dialog did. isVisible() would be
    // false for every child while the dialog is still closed.
    if (child && child->isVisibleTo(widget))
    {
      return false;
    }
  }
  return true;
}

// Rebuilds the type-specific rows for the current nodeList() in three steps: take the old rows
// out, find or create a set for each node class, and insert the sets sorted. Then file name box,
// titles and tab order are fitted to the number of nodes and types. Returns false if there is
// nothing to export or a set cannot be made.
bool qTarnelExportNodeDialogPrivate::populateNodeTypeWidgetSets()
{
  const int start = this->NodeTypeWidgetSetStartingFormLayoutIndex;
  // Makes sure that the rows to be taken out below exist.
  if (this->formLayout->rowCount() < start + this->NodeTypesInDialog.size())
  {
    qCritical() << Q_FUNC_INFO
                << "failed: The list that tracks node-type-specific widgets is too long; it cannot be valid.";
    return false;
  }
  // Goes from the last row to the first, so that taking one out does not move those still to come:
  // with start 5 and three types the rows are 7, 6 and 5.
  for (int i = this->NodeTypesInDialog.size() - 1; i >= 0; --i)
  {
    NodeTypeWidgetSet* group = this->getNodeTypeWidgetSetSafe(this->NodeTypesInDialog.at(i));
    if (!group)
    {
      return false;
    }
    group->notifyRemovedFromDialog();
    // takeRow() leaves the widgets alive, whereas removeRow() would delete them and the stored set
    // could not be used again.
    this->formLayout->takeRow(start + i);
  }
  this->NodeTypesInDialog.clear();

  const QList<vtkKSDLStorableNode*> nodes = this->nodeList();
  QList<NodeTypeWidgetSet::NodeType> types;
  for (vtkKSDLStorableNode* node : nodes)
  {
    const NodeTypeWidgetSet::NodeType type = fromUtf8(node->GetClassName());
    if (types.contains(type))
    {
      continue;
    }
    types << type;
    if (NodeTypeWidgetSet* group = this->NodeTypeWidgetSets.value(type, nullptr))
    {
      // An existing set is reused with its format and options, but it must point to a node of the
      // current run.
      group->Node = node;
      continue;
    }
    try
    {
      NodeTypeWidgetSet* group = new NodeTypeWidgetSet(this, node, this->Scene);
      this->NodeTypeWidgetSets[type] = group;
      // Made once, when the set is created; reused sets keep the connection, so the slot is not
      // called several times for one change.
      connect(group->ExportFormatComboBox, SIGNAL(currentTextChanged(QString)), this, SLOT(formatChangedSlot()));
    }
    catch (const std::exception& error)
    {
      qCritical() << Q_FUNC_INFO << "failed: Encountered NodeTypeWidgetSet constructor error:" << error.what();
      return false;
    }
  }
  // Sorting by class name, ignoring case, makes the row order independent of the order of the
  // nodes.
  std::sort(types.begin(), types.end(),
    [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  for (const NodeTypeWidgetSet::NodeType& type : types)
  {
    NodeTypeWidgetSet* group = this->NodeTypeWidgetSets.value(type);
    // The growing list gives the next row, so the type at index i sits in row start + i. The
    // removal loop at the top depends on this.
    group->insertWidgetsAtRow(start + this->NodeTypesInDialog.size(), this->formLayout);
    this->NodeTypesInDialog << type;
  }

  if (this->NodeTypesInDialog.size() == 1)
  {
    NodeTypeWidgetSet* group = this->NodeTypeWidgetSets.value(this->NodeTypesInDialog.first());
    group->setFrameStyle(NodeTypeWidgetSet::Plain);
    group->setLabelText(QString());
  }
  else
  {
    for (const NodeTypeWidgetSet::NodeType& type : this->NodeTypesInDialog)
    {
      NodeTypeWidgetSet* group = this->NodeTypeWidgetSets.value(type);
      group->setFrameStyle(NodeTypeWidgetSet::Framed);
      const QString displayName = group->getTypeDisplayName();
      bool sharedName = false;
      // Two classes can have the same display name; both rows then show their class names, so that
      // the user can tell them apart.
      for (const NodeTypeWidgetSet::NodeType& otherType : this->NodeTypesInDialog)
      {
        if (otherType != type && this->NodeTypeWidgetSets.value(otherType)->getTypeDisplayName() == displayName)
        {
          sharedName = true;
        }
      }
      group->setLabelText(sharedName ? type : displayName);
    }
  }

  this->setWindowTitle(tr("Export %n node(s)", "", nodes.size()));
  if (nodes.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << "failed: There is nothing to export.";
    return false;
  }
  if (nodes.size() == 1)
  {
    vtkKSDLStorableNode* node = nodes.first();
    NodeTypeWidgetSet* group = this->NodeTypeWidgetSets.value(fromUtf8(node->GetClassName()));
    // The enabled state of this box also records which case applies: recommendedFilename() and
    // exportNodes() read it to decide between a typed and a generated name.
    this->FilenameLineEdit->setEnabled(true);
    this->FilenameLineEdit->setToolTip(QString());
    // Each rebuild for a single node sets the name afresh from the node name, so a name typed
    // earlier is replaced when the node choice changes.
    this->FilenameLineEdit->setText(defaultFilename(node, group ? formatExtension(group->formatText()) : QString()));
    this->FilenameLineEdit->setFocus();
    this->setWindowTitle(tr("Export ") + nodeName(node));
  }
  else
  {
    this->FilenameLineEdit->setEnabled(false);
    this->FilenameLineEdit->setToolTip(tr("When exporting multiple nodes, filenames are automatically set"));
    this->FilenameLineEdit->setText(tr("<automatic>"));
    this->ButtonBox->setFocus();
  }

  if (this->NodeTypesInDialog.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << "failed: Somehow, the list of detected node types is empty!";
    return false;
  }
  // With a single type its own label already says "Export format:", so the common heading is not
  // needed.
  this->ExportFormatsLabel->setVisible(this->NodeTypesInDialog.size() > 1);

  this->formLayout->invalidate();
  this->GeneralOptionsLabel->setVisible(!layoutWidgetsAllInvisible(this->GeneralOptionsLayout, this));
  this->adjustTabbingOrder();
  // The number of rows may have changed, so the window is fitted to its content again.
  this->adjustSize();
  return true;
}

// Must run after each change of the rows or of an options page, since new widgets would otherwise
// be visited in the order of their creation rather than from top to bottom.
void qTarnelExportNodeDialogPrivate::adjustTabbingOrder()
{
  QList<QWidget*> order;
  order << this->FilenameLineEdit << this->DirectoryPathLineEdit;
  for (const NodeTypeWidgetSet::NodeType& type : this->NodeTypesInDialog)
  {
    NodeTypeWidgetSet* group = this->getNodeTypeWidgetSetSafe(type, false);
    if (!group)
    {
      qWarning() << Q_FUNC_INFO << "error: could not find widgets while setting tabbing order.";
      return;
    }
    order << group->ExportFormatComboBox << group->OptionsStackedWidget;
  }
  order << this->IncludeChildrenCheckBox << this->RecursiveChildrenCheckBox << this->PreserveHierarchyCheckBox
        << this->HardenTransformCheckBox << this->ButtonBox;
  // setTabOrder() links two widgets at a time, so a list a, b, c is linked as (a, b) and then (b,
  // c).
  for (int i = 0; i + 1 < order.size(); ++i)
  {
    QWidget::setTabOrder(order.at(i), order.at(i + 1));
  }
}

//-----------------------------------------------------------------------------
// File names

QString qTarnelExportNodeDialogPrivate::forceFileNameExtension(const QString& fileName, const QString& extension,
  vtkKSDLStorableNode* node)
{
  QString name = qTarnelCoreIOManager::forceFileNameValidCharacters(fileName);
  if (qTarnelCoreIOManager* ioManager = coreIOManager())
  {
    // A known extension is removed first, so that a new one replaces it instead of being added
    // behind it: if ".nrrd" is known for the node, "brain.nrrd" with ".vtk" becomes "brain.vtk".
    // Without an IO manager nothing is stripped.
    name = ioManager->stripKnownExtension(name, node);
  }
  return name + extension;
}

// Builds the name from the node name, not from the text box, so it serves both as the first
// proposal for one node and as the automatic name when there are several.
QString qTarnelExportNodeDialogPrivate::defaultFilename(vtkKSDLStorableNode* node, const QString& extension)
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    qCritical() << Q_FUNC_INFO << "failed: Core IO manager not found.";
    return QString();
  }
  QString name = qTarnelCoreIOManager::forceFileNameValidCharacters(nodeName(node));
  name = ioManager->forceFileNameMaxLength(name, 0, ioManager->defaultMaximumFileNameLength());
  return forceFileNameExtension(name, extension, node);
}

// Starts from the text in the box, so the user's own name is kept and only its characters, length
// and extension are adjusted.
QString qTarnelExportNodeDialogPrivate::recommendedFilename(vtkKSDLStorableNode* node) const
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    qCritical() << Q_FUNC_INFO << "failed: Core IO manager not found.";
    return QString();
  }
  // A disabled box holds the "<automatic>" text, which is no file name to start from.
  if (!this->FilenameLineEdit->isEnabled())
  {
    qWarning() << Q_FUNC_INFO << "should not be used when the filename text box is disabled.";
    return QString();
  }
  NodeTypeWidgetSet* group = this->theOnlyNodeTypeWidgetSet();
  const QString extension = group ? formatExtension(group->formatText()) : QString();
  const QString name = ioManager->forceFileNameMaxLength(this->FilenameLineEdit->text(), extension.length(),
    ioManager->defaultMaximumFileNameLength());
  return forceFileNameExtension(name, extension, node);
}

void qTarnelExportNodeDialogPrivate::formatChangedSlot()
{
  const QList<vtkKSDLStorableNode*> nodes = this->nodeList();
  // The protection is on while onFilenameEditingFinished() selects a format, so that the name the
  // user has just typed is not rewritten.
  if (nodes.size() == 1 && !this->ProtectFilenameLineEdit)
  {
    this->FilenameLineEdit->setText(this->recommendedFilename(nodes.first()));
  }
  // The format change may have brought another options page into the stack.
  this->adjustTabbingOrder();
}

// Lets a typed extension select the format, the counterpart of formatChangedSlot(), where the
// format sets the extension. An extension that is unknown or not in the list leaves the format as
// it is, and confirmFilename() raises the difference at export.
void qTarnelExportNodeDialogPrivate::onFilenameEditingFinished()
{
  if (this->nodeList().size() != 1 || this->NodeTypesInDialog.size() != 1)
  {
    qCritical() << Q_FUNC_INFO
                << "detected an error: This should not be called when there are multiple nodes to export.";
    return;
  }
  qTarnelCoreIOManager* ioManager = coreIOManager();
  QComboBox* formats = this->theOnlyExportFormatComboBox();
  vtkKSDLStorableNode* node = this->theOnlyNode();
  if (!ioManager || !formats || !node)
  {
    return;
  }
  // The lookup below is case-sensitive, so the name is lowered first: "Brain.NRRD" is searched as
  // ".nrrd". The text in the box is not changed.
  const QString name = qTarnelCoreIOManager::forceFileNameValidCharacters(this->FilenameLineEdit->text()).toLower();
  const QString extension = ioManager->extractKnownExtension(name, node);
  const int index =
    extension.isEmpty() ? -1 : formats->findData(extension, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0)
  {
    this->ProtectFilenameLineEdit = true;
    formats->setCurrentIndex(index);
    this->ProtectFilenameLineEdit = false;
  }
}

//-----------------------------------------------------------------------------
// Export

void qTarnelExportNodeDialogPrivate::saveWidgetStates()
{
  this->LastUsedDirectory = this->DirectoryPathLineEdit->currentPath();
  // A hidden box holds a value forced by setup() and not a choice of the user, so it must not
  // replace the remembered one. The same holds for the boxes below.
  if (this->HardenTransformCheckBox->isVisibleTo(this))
  {
    this->LastUsedHardenTransform = this->HardenTransformCheckBox->isChecked();
  }
  if (this->PreserveHierarchyCheckBox->isVisibleTo(this))
  {
    this->LastUsedPreserveHierarchy = this->PreserveHierarchyCheckBox->isChecked();
  }
  if (this->RecursiveChildrenCheckBox->isVisibleTo(this))
  {
    this->LastUsedRecursiveChildren = this->RecursiveChildrenCheckBox->isChecked();
  }
  if (this->IncludeChildrenCheckBox->isVisibleTo(this))
  {
    this->LastUsedIncludeChildren = this->IncludeChildrenCheckBox->isChecked();
  }
}

// Gives the folder for a node below the output folder, following its place in the hierarchy. If
// the node has no usable entry in the path map, the output folder itself is returned. The folder
// is not created here.
QDir qTarnelExportNodeDialogPrivate::getSubjectHierarchyBasedDirectory(vtkKSDLStorableNode* node) const
{
  const QDir outputDirectory(this->DirectoryPathLineEdit->currentPath());
  const QVariant path = this->NodeIdToSubjectHierarchyPath.value(fromUtf8(node->GetID()));
  if (!path.isValid() || !path.canConvert<QStringList>())
  {
    qWarning() << Q_FUNC_INFO << "warning: lookup for" << nodeName(node) << "failed in nodeIdToSubjectHierarchyPath;"
               << "\"Preserve hierarchy\" will not work correctly";
    return outputDirectory;
  }
  QStringList names = path.toStringList();
  // The last name in the stored path becomes the outermost folder: the names "Study", "Patient"
  // lead to Patient/Study.
  std::reverse(names.begin(), names.end());
  QStringList components;
  for (const QString& itemName : names)
  {
    // Item names come from loaded scenes and DICOM headers: a name that
    // means "this folder" or "the folder above" is no folder of its own.
    const QString component = qTarnelCoreIOManager::forceFileNameValidCharacters(itemName);
    if (component.isEmpty() || component == "." || component == "..")
    {
      continue;
    }
    components << component;
  }
  // Both paths are cleaned before they are compared as text, so that dots and doubled separators
  // do not affect the result.
  const QString outputPath = QDir::cleanPath(outputDirectory.absolutePath());
  const QString resolved = QDir::cleanPath(outputDirectory.absoluteFilePath(components.join("/")));
  // The separator is part of the comparison, because otherwise "/out2" would pass as lying below
  // "/out". A root folder already ends with one. Equality covers a path of which no component was
  // left.
  if (resolved != outputPath && !resolved.startsWith(outputPath.endsWith('/') ? outputPath : outputPath + "/"))
  {
    qWarning() << Q_FUNC_INFO << "warning: the hierarchy of" << nodeName(node)
               << "leads out of the output folder; it is exported into the output folder";
    return outputDirectory;
  }
  return QDir(resolved);
}

// Returns true if the export may go on, with the recommended name put into the box or the user's
// own name kept.
bool qTarnelExportNodeDialogPrivate::confirmFilename(vtkKSDLStorableNode* node)
{
  const QString recommended = this->recommendedFilename(node);
  // This happens, for example, when "brain" was typed without extension while the format calls for
  // "brain.nrrd".
  if (this->FilenameLineEdit->text() != recommended)
  {
    QMessageBox box(QMessageBox::Warning, tr("Filename not standard"),
      tr("The following filename is recommended:") + "\n" + recommended, QMessageBox::NoButton, this);
    QPushButton* acceptButton = box.addButton(tr("Accept recommended"), QMessageBox::YesRole);
    QPushButton* keepButton = box.addButton(tr("Keep my filename"), QMessageBox::NoRole);
    box.addButton(QMessageBox::Cancel);
    qTarnelApplication::runModal(&box);
    if (box.clickedButton() == acceptButton)
    {
      this->FilenameLineEdit->setText(recommended);
    }
    else if (box.clickedButton() != keepButton)
    {
      return false;
    }
  }
  return true;
}

// Shows the messages of the export and decides whether the dialog may close: true closes it, false
// keeps it open for another try.
bool qTarnelExportNodeDialogPrivate::reportExport(bool success, vtkKSDLMessageCollection* messages)
{
  bool errorFound = false;
  bool warningFound = false;
  QString text = QString::fromStdString(messages->GetAllMessagesAsString(&errorFound, &warningFound));
  if (success)
  {
    if (messages->GetNumberOfMessages() == 0)
    {
      return true;
    }
    // Errors are tested before warnings and outweigh the reported success, so the dialog stays
    // open although the write returned true.
    if (errorFound)
    {
      qWarning() << Q_FUNC_INFO
                 << "Data export warning: node write returned success, but there were error messages during write."
                 << text;
      showMessage(this, QMessageBox::Critical, tr("Export Error"), text);
      return false;
    }
    if (warningFound)
    {
      qWarning() << Q_FUNC_INFO
                 << "Data export warning: node write returned success, but there were warning messages during write."
                 << text;
      showMessage(this, QMessageBox::Warning, tr("Export Warning"), text);
      return true;
    }
    qDebug() << Q_FUNC_INFO << "Data export information:" << text;
    showMessage(this, QMessageBox::Information, tr("Export Information"), text);
    return true;
  }
  if (messages->GetNumberOfMessages() == 0)
  {
    // A failure without any message still has to tell the user something. The text was read before
    // this message was added, so it is read again.
    messages->AddMessage(vtkCommand::ErrorEvent, tr("Error encountered while exporting.").toStdString());
    text = QString::fromStdString(messages->GetAllMessagesAsString(&errorFound, &warningFound));
  }
  qCritical() << Q_FUNC_INFO << "Data export error:" << text;
  showMessage(this, QMessageBox::Critical, tr("Export Error"), text);
  return false;
}

// Works in two phases: first the properties of all nodes are collected, with all questions to the
// user, then everything is written by one call. Cancelling during the questions therefore writes
// nothing. Returns true when the dialog may close.
bool qTarnelExportNodeDialogPrivate::exportNodes()
{
  const QList<vtkKSDLStorableNode*> nodes = this->nodeList();
  if (nodes.size() == 1 && this->FilenameLineEdit->isEnabled() && !this->confirmFilename(nodes.first()))
  {
    return false;
  }

  // The answers "yes to all" and "no to all" hold for the remaining nodes of this export and are
  // forgotten afterwards.
  bool replaceAll = false;
  bool skipAll = false;
  QList<qTarnelIO::IOProperties> parameterMaps;
  for (vtkKSDLStorableNode* node : nodes)
  {
    const QString type = fromUtf8(node->GetClassName());
    NodeTypeWidgetSet* group = this->getNodeTypeWidgetSetSafe(type, false);
    if (!group)
    {
      qCritical() << Q_FUNC_INFO << "error: Map of NodeTypeWidgetSet was not properly populated. Skipping"
                  << nodeName(node);
      continue;
    }
    // Sets from earlier runs stay in the map, so finding one does not prove that its rows are in
    // the form; a hidden set would supply options that the user has not seen.
    if (!this->NodeTypesInDialog.contains(type))
    {
      qCritical() << Q_FUNC_INFO << "error: Failed to add NodeTypeWidgetSet for" << type << "into dialog. Skipping"
                  << nodeName(node);
      continue;
    }
    const QDir directory = this->PreserveHierarchyCheckBox->isChecked()
                             ? this->getSubjectHierarchyBasedDirectory(node)
                             : QDir(this->DirectoryPathLineEdit->currentPath());
    QString fileName;
    if (!this->FilenameLineEdit->isEnabled())
    {
      fileName = defaultFilename(node, formatExtension(group->formatText()));
    }
    else if (nodes.size() == 1)
    {
      fileName = this->FilenameLineEdit->text();
    }
    else
    {
      qCritical()
        << Q_FUNC_INFO
        << "error: The filename text box should not have been editable when multiple nodes are being exported.";
      fileName = defaultFilename(node, formatExtension(group->formatText()));
    }
    const QFileInfo file(directory, fileName);
    // Besides an empty text this catches a name that ends in a separator.
    if (file.fileName().isEmpty())
    {
      if (this->FilenameLineEdit->isEnabled())
      {
        showMessage(this, QMessageBox::Critical, tr("Export Error"),
          tr("Failed to export node %1; filename is empty.").arg(nodeName(node)));
        // A single node goes back to the dialog, where the name can be corrected; a generated name
        // cannot, so in that case the node is skipped.
        return false;
      }
      qCritical() << Q_FUNC_INFO << "error: Failed to generate a filename for" << nodeName(node);
      continue;
    }
    if (file.exists() && !replaceAll)
    {
      if (skipAll)
      {
        continue;
      }
      // The answers for all files are offered only when there is more than one node.
      QMessageBox::StandardButtons buttons =
        nodes.size() == 1
          ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
          : QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::Cancel;
      QMessageBox question(QMessageBox::Question, tr("File Exists"),
        tr("The file %1 already exists. Do you want to replace it?").arg(file.absoluteFilePath()), buttons, this);
      question.setDefaultButton(QMessageBox::Yes);
      const int answer = qTarnelApplication::runModal(&question);
      if (answer == QMessageBox::YesToAll)
      {
        replaceAll = true;
      }
      else if (answer == QMessageBox::No)
      {
        // With a single node this leaves the list empty, which leads to "Nothing was exported."
        // below and keeps the dialog open.
        continue;
      }
      else if (answer == QMessageBox::NoToAll)
      {
        skipAll = true;
        continue;
      }
      else if (answer != QMessageBox::Yes)
      {
        return false;
      }
    }
    qTarnelIO::IOProperties properties;
    if (group->CurrentOptionsWidget)
    {
      if (!group->CurrentOptionsWidget->isVisibleTo(this))
      {
        qCritical() << Q_FUNC_INFO << "error: attempted to use options from an invisible widget.";
        return false;
      }
      properties = group->CurrentOptionsWidget->properties();
    }
    // Set after the options have been copied, so that these three keys replace entries of the same
    // name from the options widget.
    properties["nodeID"] = fromUtf8(node->GetID());
    properties["fileName"] = file.absoluteFilePath();
    properties["fileFormat"] = group->formatText();
    parameterMaps << properties;
  }

  if (parameterMaps.isEmpty())
  {
    showMessage(this, QMessageBox::Information, tr("Export Information"), tr("Nothing was exported."));
    return false;
  }
  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    qCritical() << Q_FUNC_INFO << "failed: Core IO manager not found.";
    return false;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  const bool success = ioManager->exportNodes(parameterMaps, this->HardenTransformCheckBox->isChecked(), messages);
  // The normal cursor must be back before reportExport() opens its message box.
  QApplication::restoreOverrideCursor();

  return this->reportExport(success, messages);
}

// Replaces the default behaviour of closing at once. The choices are saved before the export, so
// they are remembered even if it fails or is cancelled.
void qTarnelExportNodeDialogPrivate::accept()
{
  this->saveWidgetStates();
  if (this->exportNodes())
  {
    this->done(QDialog::Accepted);
  }
}

//-----------------------------------------------------------------------------
// qTarnelExportNodeDialog

qTarnelExportNodeDialog::qTarnelExportNodeDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelExportNodeDialogPrivate(*this))
{
  Q_D(qTarnelExportNodeDialog);
  d->init();
}

qTarnelExportNodeDialog::~qTarnelExportNodeDialog() = default;

qTarnelIO::IOFileType qTarnelExportNodeDialog::fileType() const
{
  return QString("GenericNodeExport");
}

QString qTarnelExportNodeDialog::description() const
{
  return tr("Export an individual node");
}

qTarnelFileDialog::IOAction qTarnelExportNodeDialog::action() const
{
  return qTarnelFileDialog::Write;
}

QWidget* qTarnelExportNodeDialog::window() const
{
  Q_D(const qTarnelExportNodeDialog);
  // The private object is itself the dialog window; the cast is needed because this method is
  // const while its result is not.
  return const_cast<qTarnelExportNodeDialogPrivate*>(d);
}

// Runs the dialog modally for the nodes named in the properties and returns true only if the
// export was accepted. At least one of the three ID keys must be present; IDs that lead to no
// storable node are logged and left out.
bool qTarnelExportNodeDialog::exec(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelExportNodeDialog);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkKSDLScene* scene = app ? app->ksdlScene() : nullptr;
  if (!properties.contains("childIdsNonrecursive") && !properties.contains("childIdsRecursive") &&
      !properties.contains("selectedNodeID"))
  {
    showMessage(d, QMessageBox::Critical, tr("Export error"), tr("There is nothing to export."));
    return false;
  }
  auto storableNode = [scene](const QString& nodeID) -> vtkKSDLStorableNode* {
    vtkKSDLStorableNode* node =
      scene ? vtkKSDLStorableNode::SafeDownCast(scene->GetNodeByID(nodeID.toUtf8().constData())) : nullptr;
    if (!node)
    {
      qCritical() << Q_FUNC_INFO << ": Received node ID " << nodeID
                  << ", but unable to get an associated storable node.";
    }
    return node;
  };
  vtkKSDLStorableNode* selectedNode = nullptr;
  QList<vtkKSDLStorableNode*> nodesNonrecursive;
  QList<vtkKSDLStorableNode*> nodesRecursive;
  if (properties.contains("selectedNodeID"))
  {
    selectedNode = storableNode(properties.value("selectedNodeID").toString());
    if (selectedNode)
    {
      // The selected node goes into both lists, so it is still exported when its children are
      // included.
      nodesNonrecursive << selectedNode;
      nodesRecursive << selectedNode;
    }
  }
  for (const QString& nodeID : properties.value("childIdsNonrecursive").toStringList())
  {
    if (vtkKSDLStorableNode* node = storableNode(nodeID))
    {
      nodesNonrecursive << node;
    }
  }
  for (const QString& nodeID : properties.value("childIdsRecursive").toStringList())
  {
    if (vtkKSDLStorableNode* node = storableNode(nodeID))
    {
      nodesRecursive << node;
    }
  }
  QVariantHash pathMap;
  const QVariant pathValue = properties.value("nodeIdToSubjectHierarchyPath");
  if (pathValue.isValid() && pathValue.canConvert<QVariantHash>())
  {
    pathMap = pathValue.toHash();
  }
  else
  {
    // A missing map is no reason to stop: getSubjectHierarchyBasedDirectory() then uses the output
    // folder for each node.
    qWarning() << Q_FUNC_INFO << " warning: Did not receive a nodeIdToSubjectHierarchyPath mapping; "
               << "\"Preserve hierarchy\""
               << " will not work";
  }
  // Reached when keys were given but none of their IDs led to a storable node.
  if (nodesNonrecursive.isEmpty() && nodesRecursive.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << "failed: There is nothing left to export.";
    return false;
  }
  if (!d->setup(scene, nodesNonrecursive, nodesRecursive, selectedNode, pathMap))
  {
    return false;
  }
  return qTarnelApplication::runModal(d) == QDialog::Accepted;
}
