/*
 * Edits a sequence node: its index name, unit and type, the index value and name of each item, and
 * which scene nodes are added as items. The sequence node holds the data; its Modified event
 * redraws the form in updateWidgetFromKSDL, and edits in the form are written to the node by the
 * on...Edited slots. A second list offers the scene nodes that can become items. It is costly to
 * rebuild, so scene events either patch it or mark it stale, and
 * updateCandidateNodesWidgetFromKSDL rebuilds it when it is shown and stale, or when forced.
 */
#include "qKSDLSequenceEditWidget.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>

#include <ctkComboBox.h>
#include <ctkDoubleSpinBox.h>
#include <ctkExpandButton.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <vector>

namespace
{
/// The decimals after the point of the shortest fixed text that reads back
/// as \a value.
int ShortestDecimals(double value)
{
  // Large enough for any double in fixed notation: the largest has 309 digits before the point,
  // the smallest needs 324 decimals after it.
  char digits[400];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed);
  if (written.ec != std::errc())
  {
    return 0;
  }
  const char* point = std::find(digits, written.ptr, '.');
  // For "0.25" the point is at offset 1 and the end at 4, which gives 4 - 1 - 1 = 2 decimals. For
  // "3" the search stops at the end of the text, and the result is 0.
  return point == written.ptr ? 0 : int(written.ptr - point - 1);
}

/// The index value \a text (a number) advanced by \a increment, written
/// with the decimals of the two: "0.1" and 0.2 give "0.3", "10" and 2.5
/// give "12.5", "1.50" and 1 give "2.50". Six significant digits would
/// round the value stored next (100000.5 and 1 gave "100002"); a binary sum
/// written in full would show its rounding ("0.30000000000000004").
QString AdvancedIndexValue(const QString& text, double value, double increment)
{
  const QString trimmed = text.trimmed();
  const double sum = value + increment;
  // Text with an exponent has no useful count of decimals, and an infinite or undefined sum has
  // none at all, so both take the shortest text that reads back as the sum: "1e3" and 1 give
  // "1001".
  if (trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive) || !std::isfinite(sum))
  {
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), sum);
    return QString::fromLatin1(digits, int(written.ptr - digits));
  }
  const int point = trimmed.indexOf(QLatin1Char('.'));
  // Counted on the trimmed text, so that a trailing blank is not taken for a decimal: "1.5 " has
  // one.
  const int textDecimals = point < 0 ? 0 : trimmed.size() - point - 1;
  // The larger count loses nothing of either number: "2.25" (two decimals) and 0.5 (one) give
  // "2.75". The cap of 17 keeps a tiny increment from producing a very long text.
  const int decimals = std::min(17, std::max(textDecimals, ShortestDecimals(increment)));
  return QString::number(sum, 'f', decimals);
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSequenceEditWidgetPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSequenceEditWidget);

public:
  qKSDLSequenceEditWidgetPrivate(qKSDLSequenceEditWidget& object)
    : q_ptr(&object)
  {
  }
  void setupUi(qKSDLSequenceEditWidget* widget);
  void dataNodeCandidates(std::vector<vtkSmartPointer<vtkKSDLNode>>& candidates, vtkKSDLSequenceNode* sequenceNode);
  bool isDataNodeCandidate(vtkKSDLNode* node);
  void addNodeToCandidateNodes(vtkKSDLNode* node);
  void setCurrentDataNodeCandidate(vtkKSDLNode* node);
  void scrollToDataNodeByIndexValue(const QString& indexValue);

  // Back pointer to the widget that owns this object; Q_Q reads it to reach the scene.
  qKSDLSequenceEditWidget* q_ptr;
  // Becomes null by itself when the sequence is deleted, which is why the slots test it before
  // each use.
  vtkWeakPointer<vtkKSDLSequenceNode> SequenceNode;
  /// The data node class the candidate list was built for (empty: any).
  QString CandidateClassName;
  /// The candidate list is to be rebuilt at the next chance.
  bool CandidatesStale = true;
  /// Set while a cell edit is written to the sequence: the table is then
  /// redrawn once control is back in the event loop, not under the edit.
  bool WritingCellEdit = false;

  // The widgets below are created once in setupUi and owned by their Qt parents, not by this
  // class.
  QGroupBox* GroupBox_Sequence = nullptr;
  QLineEdit* LineEdit_IndexName = nullptr;
  QLineEdit* LineEdit_IndexUnit = nullptr;
  ctkComboBox* ComboBox_IndexType = nullptr;
  QGroupBox* GroupBox_SequenceNodes = nullptr;
  // Row n shows item n of the sequence: the index value in column 0, the name of the data node in
  // column 1. Editing, removing and scrolling all rely on this match.
  QTableWidget* TableWidget_DataNodes = nullptr;
  ctkExpandButton* ExpandButton_DataNodes = nullptr;
  QGroupBox* GroupBox_CandidateNodes = nullptr;
  // Each entry shows the node's name and keeps the node's ID under Qt::UserRole. Nodes are looked
  // up by that ID, so an entry never holds a pointer that could outlive its node.
  QListWidget* ListWidget_CandidateNodes = nullptr;
  QPushButton* PushButton_AddCandidateNode = nullptr;
  QLabel* Label_IndexValue = nullptr;
  // The index value the next added node gets. It is advanced after an addition when the index is
  // numeric.
  QLineEdit* LineEdit_NewCandidateNodeIndexValue = nullptr;
  QLabel* Label_IndexIncrement = nullptr;
  ctkDoubleSpinBox* DoubleSpinBox_IndexValueAutoIncrement = nullptr;
  QLabel* Label_UseNodeNameAsIndexValue = nullptr;
  QCheckBox* CheckBox_UseNodeNameAsIndexValue = nullptr;
  QLabel* Label_AutoAdvanceDataSelection = nullptr;
  QCheckBox* CheckBox_AutoAdvanceDataSelection = nullptr;
  QPushButton* PushButton_RemoveDataNode = nullptr;
  QLabel* Label_DataNodeType = nullptr;
  QLabel* Label_DataNodeTypeValue = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::setupUi(qKSDLSequenceEditWidget* widget)
{
  // This class is not a QObject and has no tr() of its own, so the texts are looked up in the
  // widget's translation context.
  auto tr = [](const char* text) { return QCoreApplication::translate("qKSDLSequenceEditWidget", text); };
  auto label = [](const QString& text, const char* name) {
    // Created without a parent. The layout that takes the label hands it to its own widget; for
    // the nested layouts this happens once they are attached to the outer one.
    QLabel* created = new QLabel(text);
    created->setObjectName(name);
    return created;
  };
  widget->setWindowTitle(tr("Edit sequence"));
  widget->resize(549, 429);
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  QVBoxLayout* verticalLayout = new QVBoxLayout(widget);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setContentsMargins(0, 0, 0, 0);

  this->GroupBox_Sequence = new QGroupBox(tr("Index properties"), widget);
  this->GroupBox_Sequence->setObjectName("GroupBox_Sequence");
  this->GroupBox_Sequence->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  QHBoxLayout* indexLayout = new QHBoxLayout(this->GroupBox_Sequence);
  indexLayout->setObjectName("horizontalLayout_2");
  indexLayout->addWidget(label(tr("Name:"), "label_IndexName"));
  this->LineEdit_IndexName = new QLineEdit("time");
  this->LineEdit_IndexName->setObjectName("LineEdit_IndexName");
  this->LineEdit_IndexName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  indexLayout->addWidget(this->LineEdit_IndexName);
  indexLayout->addWidget(label(tr("Unit:"), "Label_IndexUnit"));
  this->LineEdit_IndexUnit = new QLineEdit("s");
  this->LineEdit_IndexUnit->setObjectName("LineEdit_IndexUnit");
  this->LineEdit_IndexUnit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  indexLayout->addWidget(this->LineEdit_IndexUnit);
  indexLayout->addWidget(label(tr("Type:"), "label_IndexType"));
  this->ComboBox_IndexType = new ctkComboBox;
  this->ComboBox_IndexType->setObjectName("ComboBox_IndexType");
  this->ComboBox_IndexType->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  this->ComboBox_IndexType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  indexLayout->addWidget(this->ComboBox_IndexType);
  verticalLayout->addWidget(this->GroupBox_Sequence);

  this->GroupBox_SequenceNodes = new QGroupBox(tr("Data nodes"), widget);
  this->GroupBox_SequenceNodes->setObjectName("GroupBox_SequenceNodes");
  QHBoxLayout* nodesLayout = new QHBoxLayout(this->GroupBox_SequenceNodes);
  nodesLayout->setObjectName("horizontalLayout_3");
  this->TableWidget_DataNodes = new QTableWidget;
  this->TableWidget_DataNodes->setObjectName("TableWidget_DataNodes");
  this->TableWidget_DataNodes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Several rows can be selected, to be removed together by onRemoveDataNodeButtonClicked.
  this->TableWidget_DataNodes->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Selecting any cell selects its whole row, so a selected row always includes column 0, the
  // column the removal looks at.
  this->TableWidget_DataNodes->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->TableWidget_DataNodes->horizontalHeader()->setStretchLastSection(true);
  nodesLayout->addWidget(this->TableWidget_DataNodes);
  this->ExpandButton_DataNodes = new ctkExpandButton;
  this->ExpandButton_DataNodes->setObjectName("ExpandButton_DataNodes");
  this->ExpandButton_DataNodes->setMirrorOnExpand(true);
  this->ExpandButton_DataNodes->setToolTip(tr("Add/remove data nodes"));
  this->ExpandButton_DataNodes->setChecked(true);
  nodesLayout->addWidget(this->ExpandButton_DataNodes);

  this->GroupBox_CandidateNodes = new QGroupBox(tr("Add/remove data nodes"));
  this->GroupBox_CandidateNodes->setObjectName("GroupBox_CandidateNodes");
  this->GroupBox_CandidateNodes->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
  QHBoxLayout* candidateOuter = new QHBoxLayout(this->GroupBox_CandidateNodes);
  candidateOuter->setObjectName("horizontalLayout_4");
  QVBoxLayout* candidateLayout = new QVBoxLayout;
  candidateLayout->setObjectName("verticalLayout_2");
  candidateOuter->addLayout(candidateLayout);
  QGridLayout* grid = new QGridLayout;
  grid->setObjectName("gridLayout");
  this->PushButton_AddCandidateNode = new QPushButton;
  this->PushButton_AddCandidateNode->setObjectName("PushButton_AddCandidateNode");
  this->PushButton_AddCandidateNode->setToolTip(tr("Add to sequence items"));
  grid->addWidget(this->PushButton_AddCandidateNode, 0, 0);
  this->Label_IndexValue = label(tr("Index value:"), "Label_IndexValue");
  grid->addWidget(this->Label_IndexValue, 0, 1);
  this->LineEdit_NewCandidateNodeIndexValue = new QLineEdit("0");
  this->LineEdit_NewCandidateNodeIndexValue->setObjectName("LineEdit_NewCandidateNodeIndexValue");
  grid->addWidget(this->LineEdit_NewCandidateNodeIndexValue, 0, 2);
  const QString incrementTip = tr("Increment index by this much after adding a data node");
  this->Label_IndexIncrement = label(tr("Index increment:"), "Label_IndexIncrement");
  this->Label_IndexIncrement->setToolTip(incrementTip);
  grid->addWidget(this->Label_IndexIncrement, 1, 0, 1, 2);
  this->DoubleSpinBox_IndexValueAutoIncrement = new ctkDoubleSpinBox;
  this->DoubleSpinBox_IndexValueAutoIncrement->setObjectName("DoubleSpinBox_IndexValueAutoIncrement");
  this->DoubleSpinBox_IndexValueAutoIncrement->setToolTip(incrementTip);
  // The number of decimals follows the keys typed and the value set, so that a fine increment is
  // not rounded to a fixed number of places.
  this->DoubleSpinBox_IndexValueAutoIncrement->setDecimalsOption(
    ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::DecimalsByKey | ctkDoubleSpinBox::DecimalsByValue |
    ctkDoubleSpinBox::InsertDecimals);
  this->DoubleSpinBox_IndexValueAutoIncrement->setMaximum(1000000);
  this->DoubleSpinBox_IndexValueAutoIncrement->setValue(1);
  grid->addWidget(this->DoubleSpinBox_IndexValueAutoIncrement, 1, 2);
  const QString useNameTip = tr("Use node name as index value");
  this->Label_UseNodeNameAsIndexValue = label(tr("Use node name:"), "Label_UseNodeNameAsIndexValue");
  this->Label_UseNodeNameAsIndexValue->setToolTip(useNameTip);
  grid->addWidget(this->Label_UseNodeNameAsIndexValue, 2, 0, 1, 2);
  this->CheckBox_UseNodeNameAsIndexValue = new QCheckBox;
  this->CheckBox_UseNodeNameAsIndexValue->setObjectName("CheckBox_UseNodeNameAsIndexValue");
  this->CheckBox_UseNodeNameAsIndexValue->setToolTip(useNameTip);
  this->CheckBox_UseNodeNameAsIndexValue->setChecked(true);
  grid->addWidget(this->CheckBox_UseNodeNameAsIndexValue, 2, 2);
  const QString advanceTip =
    tr("If enabled then after the selected node is added to the sequence items the selection moves to the next item");
  this->Label_AutoAdvanceDataSelection = label(tr("Auto-advance:"), "Label_AutoAdvanceDataSelection");
  this->Label_AutoAdvanceDataSelection->setToolTip(advanceTip);
  grid->addWidget(this->Label_AutoAdvanceDataSelection, 3, 0, 1, 2);
  this->CheckBox_AutoAdvanceDataSelection = new QCheckBox;
  this->CheckBox_AutoAdvanceDataSelection->setObjectName("CheckBox_AutoAdvanceDataSelection");
  this->CheckBox_AutoAdvanceDataSelection->setToolTip(advanceTip);
  this->CheckBox_AutoAdvanceDataSelection->setChecked(true);
  grid->addWidget(this->CheckBox_AutoAdvanceDataSelection, 3, 2);
  candidateLayout->addLayout(grid);
  this->ListWidget_CandidateNodes = new QListWidget;
  this->ListWidget_CandidateNodes->setObjectName("ListWidget_CandidateNodes");
  this->ListWidget_CandidateNodes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Several nodes can be chosen at once; onAddDataNodeButtonClicked adds them one after the other.
  this->ListWidget_CandidateNodes->setSelectionMode(QAbstractItemView::ExtendedSelection);
  candidateLayout->addWidget(this->ListWidget_CandidateNodes);
  QHBoxLayout* removeRow = new QHBoxLayout;
  removeRow->setObjectName("horizontalLayout_8");
  this->PushButton_RemoveDataNode = new QPushButton;
  this->PushButton_RemoveDataNode->setObjectName("PushButton_RemoveDataNode");
  this->PushButton_RemoveDataNode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  this->PushButton_RemoveDataNode->setToolTip(tr("Remove the selected items from the sequence"));
  removeRow->addWidget(this->PushButton_RemoveDataNode);
  removeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  this->Label_DataNodeType = label(tr("Node type:"), "Label_DataNodeType");
  removeRow->addWidget(this->Label_DataNodeType);
  this->Label_DataNodeTypeValue = label("-", "Label_DataNodeTypeValue");
  this->Label_DataNodeTypeValue->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  removeRow->addWidget(this->Label_DataNodeTypeValue);
  candidateLayout->addLayout(removeRow);
  nodesLayout->addWidget(this->GroupBox_CandidateNodes);
  verticalLayout->addWidget(this->GroupBox_SequenceNodes);
}

//-----------------------------------------------------------------------------
bool qKSDLSequenceEditWidgetPrivate::isDataNodeCandidate(vtkKSDLNode* node)
{
  // A node whose content cannot be copied cannot become an item (the
  // sequence keeps a copy), so it is not offered either.
  if (!node || node->GetHideFromEditors() || node->GetSingletonTag() || node == this->SequenceNode.GetPointer() ||
      !node->HasCopyContent())
  {
    return false;
  }
  // The class must match exactly, so a node of a derived class is refused. CandidateClassName has
  // to be up to date before this is called; while it is empty, any class passes.
  return this->CandidateClassName.isEmpty() || this->CandidateClassName == QString::fromUtf8(node->GetClassName());
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::dataNodeCandidates(std::vector<vtkSmartPointer<vtkKSDLNode>>& candidates,
  vtkKSDLSequenceNode* /*sequenceNode*/)
{
  Q_Q(qKSDLSequenceEditWidget);
  candidates.clear();
  vtkKSDLScene* scene = q->ksdlScene();
  // Without a scene the loop does not start and the result is empty.
  for (int n = 0; scene && n < scene->GetNumberOfNodes(); ++n)
  {
    vtkKSDLNode* node = scene->GetNthNode(n);
    if (this->isDataNodeCandidate(node))
    {
      // The smart pointers keep the nodes alive while the caller fills the list from them.
      candidates.push_back(node);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::addNodeToCandidateNodes(vtkKSDLNode* node)
{
  // A node without a name gets an entry with empty text; it can still be found by its ID.
  QListWidgetItem* item = new QListWidgetItem(QString::fromUtf8(node->GetName() ? node->GetName() : ""));
  item->setData(Qt::UserRole, QString::fromUtf8(node->GetID()));
  this->ListWidget_CandidateNodes->addItem(item);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::setCurrentDataNodeCandidate(vtkKSDLNode* node)
{
  const QString id = node && node->GetID() ? QString::fromUtf8(node->GetID()) : QString();
  // Searches by ID, since names need not be unique. An empty ID skips the loop and goes straight
  // to clearing the selection.
  for (int row = 0; !id.isEmpty() && row < this->ListWidget_CandidateNodes->count(); ++row)
  {
    if (this->ListWidget_CandidateNodes->item(row)->data(Qt::UserRole).toString() == id)
    {
      this->ListWidget_CandidateNodes->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
      return;
    }
  }
  // When the node is not listed, nothing stays current, so that onAddCurrentCandidateNode refuses
  // to add instead of taking whichever entry was current before.
  this->ListWidget_CandidateNodes->setCurrentRow(-1, QItemSelectionModel::Clear);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::scrollToDataNodeByIndexValue(const QString& indexValue)
{
  // An empty value is what onAddCurrentCandidateNode returns when it fails, so a failed addition
  // does not scroll.
  if (indexValue.isEmpty() || !this->SequenceNode)
  {
    return;
  }
  const int row = this->SequenceNode->GetItemNumberFromIndexValue(indexValue.toStdString(), true);
  // The item number is used as a table row. The table may not have been redrawn for the newest
  // items yet, so the row is checked against the table and not against the sequence.
  if (row < 0 || row >= this->TableWidget_DataNodes->rowCount())
  {
    return;
  }
  this->TableWidget_DataNodes->scrollToItem(this->TableWidget_DataNodes->item(row, 0));
  this->TableWidget_DataNodes->setCurrentCell(row, 0);
}

//-----------------------------------------------------------------------------
qKSDLSequenceEditWidget::qKSDLSequenceEditWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSequenceEditWidgetPrivate(*this))
{
  Q_D(qKSDLSequenceEditWidget);
  d->setupUi(this);
  if (d->ComboBox_IndexType->count() == 0)
  {
    for (int type = 0; type < 2; ++type)
    {
      // The texts come from the same function updateWidgetFromKSDL uses to find the entry, which
      // it does by exact match. The two must stay the same.
      d->ComboBox_IndexType->addItem(QString::fromStdString(vtkKSDLSequenceNode::GetIndexTypeAsString(type)));
    }
  }
  d->TableWidget_DataNodes->setColumnWidth(0, 30);
  d->TableWidget_DataNodes->setColumnWidth(1, 100);
  d->PushButton_AddCandidateNode->setIcon(this->style()->standardIcon(QStyle::SP_ArrowLeft));
  d->PushButton_RemoveDataNode->setIcon(QIcon(":/Icons/DataNodeDelete.png"));
  // Connected before the button is unchecked further down: that call hides the section through
  // this very slot.
  connect(d->ExpandButton_DataNodes, SIGNAL(toggled(bool)), this, SLOT(setCandidateNodesSectionVisible(bool)));
  connect(d->ListWidget_CandidateNodes, SIGNAL(itemClicked(QListWidgetItem*)), this,
    SLOT(candidateNodeItemClicked(QListWidgetItem*)));
  connect(d->ListWidget_CandidateNodes, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this,
    SLOT(candidateNodeItemDoubleClicked(QListWidgetItem*)));
  connect(d->LineEdit_NewCandidateNodeIndexValue, SIGNAL(returnPressed()), this, SLOT(onAddDataNodeButtonClicked()));
  // textEdited is sent for the user's typing and not for setText, so updateWidgetFromKSDL can fill
  // the name and unit fields without writing them back to the node.
  connect(d->LineEdit_IndexName, SIGNAL(textEdited(const QString&)), this, SLOT(onIndexNameEdited()));
  connect(d->LineEdit_IndexUnit, SIGNAL(textEdited(const QString&)), this, SLOT(onIndexUnitEdited()));
  connect(d->ComboBox_IndexType, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(onIndexTypeEdited(QString)));
  // cellChanged is also sent when code fills a cell. updateWidgetFromKSDL therefore blocks the
  // table's signals, and onDataNodeEdited accepts the current cell only.
  connect(d->TableWidget_DataNodes, SIGNAL(cellChanged(int, int)), this, SLOT(onDataNodeEdited(int, int)));
  connect(d->PushButton_AddCandidateNode, SIGNAL(clicked()), this, SLOT(onAddDataNodeButtonClicked()));
  connect(d->PushButton_RemoveDataNode, SIGNAL(clicked()), this, SLOT(onRemoveDataNodeButtonClicked()));
  // The form leaves the button checked: unchecking it hides the section.
  d->ExpandButton_DataNodes->setChecked(false);
  this->updateWidgetFromKSDL();
}

qKSDLSequenceEditWidget::~qKSDLSequenceEditWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // Read before the base class replaces it: the old scene is needed below to disconnect from its
  // events.
  vtkKSDLScene* previous = this->ksdlScene();
  this->Superclass::setKSDLScene(scene);
  // Reconnected, so that setting the scene again never doubles the candidates.
  this->qvtkReconnect(previous, scene, vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::NodeRemovedEvent, this,
    SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndImportEvent, this, SLOT(onKSDLSceneEndImportEvent()));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndBatchProcessEvent, this,
    SLOT(onKSDLSceneEndBatchProcessEvent()));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndCloseEvent, this, SLOT(onKSDLSceneEndCloseEvent()));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndRestoreEvent, this, SLOT(onKSDLSceneEndRestoreEvent()));
  // With a null scene this empties and disables the form, even if a sequence node is still set.
  this->updateWidgetFromKSDL();
  // Forced, because the candidates come from the scene: the class may be unchanged while all the
  // nodes are different.
  this->updateCandidateNodesWidgetFromKSDL(true);
}

vtkKSDLSequenceNode* qKSDLSequenceEditWidget::ksdlSequenceNode() const
{
  Q_D(const qKSDLSequenceEditWidget);
  return d->SequenceNode;
}

void qKSDLSequenceEditWidget::setKSDLSequenceNode(vtkKSDLNode* sequenceNode)
{
  // A null node or one of another class becomes nullptr, which is handled like taking the sequence
  // away.
  this->setKSDLSequenceNode(vtkKSDLSequenceNode::SafeDownCast(sequenceNode));
}

void qKSDLSequenceEditWidget::setKSDLSequenceNode(vtkKSDLSequenceNode* sequenceNode)
{
  Q_D(qKSDLSequenceEditWidget);
  // Setting the same node again leaves the form alone, including an index value the user has typed
  // but not used yet.
  if (d->SequenceNode == sequenceNode)
  {
    return;
  }
  // Must come before the assignment, while d->SequenceNode still names the node to disconnect
  // from.
  this->qvtkReconnect(d->SequenceNode, sequenceNode, vtkCommand::ModifiedEvent, this, SLOT(onSequenceNodeModified()));
  d->SequenceNode = sequenceNode;
  // A numeric index starts counting at 0. A text index starts empty and is filled with a node's
  // name when a candidate is clicked.
  d->LineEdit_NewCandidateNodeIndexValue->setText(
    sequenceNode && sequenceNode->GetIndexType() == vtkKSDLSequenceNode::NumericIndex ? QString("0") : QString());
  this->updateWidgetFromKSDL();
  // Not forced: the list is rebuilt if it is stale or if the new sequence holds another class of
  // data node.
  this->updateCandidateNodesWidgetFromKSDL(false);
}

bool qKSDLSequenceEditWidget::isCandidateNodesSectionVisible() const
{
  Q_D(const qKSDLSequenceEditWidget);
  // isVisible is also false while a parent widget is hidden, so this can be false although the
  // section has been opened.
  return d->GroupBox_CandidateNodes->isVisible();
}

void qKSDLSequenceEditWidget::setCandidateNodesSectionVisible(bool visible)
{
  Q_D(qKSDLSequenceEditWidget);
  {
    // When called from code, setChecked would send toggled and enter this slot a second time.
    QSignalBlocker blocker(d->ExpandButton_DataNodes);
    d->ExpandButton_DataNodes->setChecked(visible);
  }
  d->GroupBox_CandidateNodes->setVisible(visible);
  if (visible)
  {
    // Brings the list up to date on opening. Nodes added or removed while the section was hidden
    // have marked it stale; if nothing changed, the existing entries are kept.
    this->updateCandidateNodesWidgetFromKSDL(false);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->WritingCellEdit)
  {
    // Not under the cell edit being written: once it is done.
    QTimer::singleShot(0, this, SLOT(updateWidgetFromKSDL()));
    return;
  }
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  QTableWidget* table = d->TableWidget_DataNodes;
  // Holds until the function returns, so that neither clearing nor filling the cells reaches
  // onDataNodeEdited. The table's model is an object of its own and keeps updating the view.
  QSignalBlocker blockTable(table);
  if (!sequence || !this->ksdlScene())
  {
    d->Label_DataNodeTypeValue->setText("-");
    d->LineEdit_IndexName->setText(QString());
    d->LineEdit_IndexUnit->setText(QString());
    {
      // Without the blocker the change to "no entry" would pass an empty type to
      // onIndexTypeEdited, and from there to a sequence that is set but has no scene.
      QSignalBlocker blockType(d->ComboBox_IndexType);
      d->ComboBox_IndexType->setCurrentIndex(-1);
    }
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(0);
    d->ListWidget_CandidateNodes->clear();
    this->setEnabled(false);
    return;
  }
  this->setEnabled(true);
  const QString tagName = QString::fromStdString(sequence->GetDataNodeTagName());
  d->Label_DataNodeTypeValue->setText(tagName.isEmpty() ? QString("-") : tagName);
  const bool numeric = sequence->GetIndexType() == vtkKSDLSequenceNode::NumericIndex;
  // The increment makes sense for numbers only, the node name as index value for text only, so one
  // of the two pairs is shown at a time.
  d->Label_IndexIncrement->setVisible(numeric);
  d->DoubleSpinBox_IndexValueAutoIncrement->setVisible(numeric);
  d->Label_UseNodeNameAsIndexValue->setVisible(!numeric);
  d->CheckBox_UseNodeNameAsIndexValue->setVisible(!numeric);
  const QString indexName = QString::fromUtf8(sequence->GetIndexName() ? sequence->GetIndexName() : "");
  const QString indexUnit = QString::fromUtf8(sequence->GetIndexUnit() ? sequence->GetIndexUnit() : "");
  d->LineEdit_IndexName->setText(indexName);
  d->LineEdit_IndexUnit->setText(indexUnit);
  // Not blocked: a change reaches onIndexTypeEdited with the node's own type.
  d->ComboBox_IndexType->setCurrentIndex(
    d->ComboBox_IndexType->findText(QString::fromStdString(sequence->GetIndexTypeAsString()), Qt::MatchExactly));

  // Clearing drops the current cell too, so that filling the cells is never
  // taken for an edit.
  table->clear();
  const int count = sequence->GetNumberOfDataNodes();
  table->setRowCount(count);
  table->setColumnCount(2);
  // For the name "time" and the unit "s" the first column is headed "time (s)".
  table->setHorizontalHeaderLabels(QStringList() << indexName + " (" + indexUnit + ")" << tr("Name"));
  for (int row = 0; row < count; ++row)
  {
    vtkKSDLNode* node = sequence->GetNthDataNode(row);
    if (!node)
    {
      qCritical("qKSDLSequenceEditWidget::updateWidgetFromKSDL invalid data node");
      // The row stays empty but is kept, so that the rows below still match their item numbers.
      continue;
    }
    QTableWidgetItem* indexItem = new QTableWidgetItem(QString::fromStdString(sequence->GetNthIndexValue(row)));
    indexItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The table takes ownership of the cells; the next clear() deletes them, and pointers to them
    // must not be kept across a redraw.
    table->setItem(row, 0, indexItem);
    table->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(node->GetName() ? node->GetName() : "")));
  }
  table->resizeRowsToContents();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::updateCandidateNodesWidgetFromKSDL(bool forceUpdate)
{
  Q_D(qKSDLSequenceEditWidget);
  // isVisibleTo asks whether the section is open within this widget, even if the widget itself is
  // not on screen. While it is closed no list is maintained: it is emptied and marked stale, so
  // that opening it builds a new one.
  if (!d->SequenceNode || !d->GroupBox_CandidateNodes->isVisibleTo(this))
  {
    d->ListWidget_CandidateNodes->clear();
    d->CandidateClassName.clear();
    d->CandidatesStale = true;
    return;
  }
  const QString dataClass = QString::fromStdString(d->SequenceNode->GetDataNodeClassName());
  // The accepted class can change with the content of the sequence. When it goes from empty to a
  // class name, for instance, the entries of other classes have to go.
  if (dataClass != d->CandidateClassName)
  {
    d->CandidatesStale = true;
  }
  // Most changes of the sequence do not concern the candidates. Returning here keeps the user's
  // selection and scroll position through them.
  if (!forceUpdate && !d->CandidatesStale)
  {
    return;
  }
  // Set before the candidates are collected, because isDataNodeCandidate compares each node with
  // it.
  d->CandidateClassName = dataClass;
  // The entry the user had chosen stays current when it is listed again.
  const QString current = d->ListWidget_CandidateNodes->currentItem()
                            ? d->ListWidget_CandidateNodes->currentItem()->data(Qt::UserRole).toString()
                            : QString();
  std::vector<vtkSmartPointer<vtkKSDLNode>> candidates;
  d->dataNodeCandidates(candidates, d->SequenceNode);
  d->ListWidget_CandidateNodes->clear();
  for (vtkKSDLNode* node : candidates)
  {
    d->addNodeToCandidateNodes(node);
    if (!current.isEmpty() && QString::fromUtf8(node->GetID()) == current)
    {
      // The entry just added is the last one, hence count() - 1.
      d->ListWidget_CandidateNodes->setCurrentRow(d->ListWidget_CandidateNodes->count() - 1);
    }
  }
  // From here on single additions and removals are patched into the list by the two node events,
  // until something marks it stale again.
  d->CandidatesStale = false;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onSequenceNodeModified()
{
  this->updateWidgetFromKSDL();
  // Not forced: this runs for each change of the sequence, and the list needs rebuilding only when
  // the accepted class has changed or it is stale.
  this->updateCandidateNodesWidgetFromKSDL(false);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onNodeAddedEvent(vtkObject* /*scene*/, vtkObject* node)
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // During a batch the list is only marked stale, and onKSDLSceneEndBatchProcessEvent rebuilds it
  // once instead of once per node. With the section closed, opening it does the same.
  if (!scene || scene->IsBatchProcessing() || !d->GroupBox_CandidateNodes->isVisibleTo(this))
  {
    d->CandidatesStale = true;
    return;
  }
  vtkKSDLNode* added = vtkKSDLNode::SafeDownCast(node);
  // Appended at the end without a rebuild, which leaves the current selection untouched.
  if (added && added->GetID() && d->isDataNodeCandidate(added))
  {
    d->addNodeToCandidateNodes(added);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onNodeRemovedEvent(vtkObject* /*scene*/, vtkObject* node)
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // The same rule as for additions: in a batch or with the section closed, the flag is enough.
  if (!scene || scene->IsBatchProcessing() || !d->GroupBox_CandidateNodes->isVisibleTo(this))
  {
    d->CandidatesStale = true;
    return;
  }
  // A node that leaves the scene leaves the list, also when it no longer
  // qualifies (hidden after it was listed): an entry naming no node would
  // stay behind otherwise.
  vtkKSDLNode* removed = vtkKSDLNode::SafeDownCast(node);
  if (!removed || !removed->GetID())
  {
    return;
  }
  const QString id = QString::fromUtf8(removed->GetID());
  for (int row = 0; row < d->ListWidget_CandidateNodes->count(); ++row)
  {
    if (d->ListWidget_CandidateNodes->item(row)->data(Qt::UserRole).toString() == id)
    {
      // takeItem removes the entry from the list but does not delete it; ownership passes to the
      // caller.
      delete d->ListWidget_CandidateNodes->takeItem(row);
      // A node is listed once, so the search can stop; the row numbers have also shifted after the
      // removal.
      break;
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onKSDLSceneEndImportEvent()
{
  // Forced, so that the list matches the scene after the import whether or not an event has marked
  // it stale.
  this->updateCandidateNodesWidgetFromKSDL(true);
}

void qKSDLSequenceEditWidget::onKSDLSceneEndRestoreEvent()
{
  this->updateCandidateNodesWidgetFromKSDL(true);
}

void qKSDLSequenceEditWidget::onKSDLSceneEndBatchProcessEvent()
{
  if (this->ksdlScene())
  {
    // Catches up with the nodes whose events were only noted by the stale flag during the batch.
    this->updateCandidateNodesWidgetFromKSDL(true);
  }
}

void qKSDLSequenceEditWidget::onKSDLSceneEndCloseEvent()
{
  vtkKSDLScene* scene = this->ksdlScene();
  // A close that is part of a larger batch is left alone here; the end of the batch refreshes the
  // candidate list.
  if (scene && !scene->IsBatchProcessing())
  {
    this->updateCandidateNodesWidgetFromKSDL(true);
    this->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::candidateNodeItemClicked(QListWidgetItem* item)
{
  Q_D(qKSDLSequenceEditWidget);
  // With a numeric index a click must not replace the number the user has typed or the one reached
  // by counting up.
  if (!d->SequenceNode || d->SequenceNode->GetIndexType() == vtkKSDLSequenceNode::NumericIndex || !item)
  {
    return;
  }
  d->LineEdit_NewCandidateNodeIndexValue->setText(item->text());
}

//-----------------------------------------------------------------------------
QString qKSDLSequenceEditWidget::onAddCurrentCandidateNode()
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  if (!sequence)
  {
    // An empty result means that nothing was added; on success the index value used is returned,
    // for scrolling to the new item.
    return QString();
  }
  const QString indexValue = d->LineEdit_NewCandidateNodeIndexValue->text();
  if (indexValue.isEmpty())
  {
    qCritical("%s failed: Cannot add new data node, as Index value is not specified", Q_FUNC_INFO);
    return QString();
  }
  QListWidgetItem* current = d->ListWidget_CandidateNodes->currentItem();
  // Reached when the last entry was added with auto-advance on, which leaves no entry current, or
  // when nothing was ever chosen.
  if (!current)
  {
    qCritical("%s failed: Cannot add new data node, as current data item selection is invalid", Q_FUNC_INFO);
    return QString();
  }
  // Copied before the sequence is changed. The change can send Modified, which may rebuild the
  // candidate list and delete the entry behind "current"; it must not be used after the addition.
  const QString id = current->data(Qt::UserRole).toString();
  vtkKSDLNode* node = sequence->GetScene() ? sequence->GetScene()->GetNodeByID(id.toUtf8().constData()) : nullptr;
  if (!node)
  {
    qCritical("%s failed: Cannot add new data node, as current data item is invalid", Q_FUNC_INFO);
    return QString();
  }
  {
    // StartModify and EndModify hold back the Modified events and send them as one, so the form is
    // redrawn once, with the addition complete.
    const int wasModifying = sequence->StartModify();
    sequence->SetDataNodeAtValue(node, indexValue.toStdString());
    sequence->EndModify(wasModifying);
  }
  const bool numeric = sequence->GetIndexType() == vtkKSDLSequenceNode::NumericIndex;
  if (d->CheckBox_AutoAdvanceDataSelection->isChecked())
  {
    // The row is searched again by ID, since the addition may have rebuilt the list and moved the
    // entry.
    for (int row = 0; row < d->ListWidget_CandidateNodes->count(); ++row)
    {
      if (d->ListWidget_CandidateNodes->item(row)->data(Qt::UserRole).toString() != id)
      {
        continue;
      }
      if (row + 1 < d->ListWidget_CandidateNodes->count())
      {
        // The next entry is the one chosen now (current and selected), so
        // that the next Add takes it.
        d->ListWidget_CandidateNodes->setCurrentRow(row + 1, QItemSelectionModel::ClearAndSelect);
        if (!numeric && d->CheckBox_UseNodeNameAsIndexValue->isChecked())
        {
          // Proposes the next node's name as index value, as if the user had clicked the entry.
          // With A, B and C listed, adding A makes B current and puts "B" into the field.
          this->candidateNodeItemClicked(d->ListWidget_CandidateNodes->currentItem());
        }
      }
      else
      {
        // After the last entry nothing is selected, so that pressing Add again does not add the
        // same node twice.
        d->ListWidget_CandidateNodes->setCurrentRow(-1, QItemSelectionModel::Clear);
      }
      break;
    }
  }
  if (numeric)
  {
    bool isNumber = false;
    const double value = d->LineEdit_NewCandidateNodeIndexValue->text().toDouble(&isNumber);
    // Text that is not a number stays in the field unchanged.
    if (isNumber)
    {
      d->LineEdit_NewCandidateNodeIndexValue->setText(AdvancedIndexValue(d->LineEdit_NewCandidateNodeIndexValue->text(),
        value, d->DoubleSpinBox_IndexValueAutoIncrement->value()));
    }
  }
  // The value the item was stored under, not the advanced one now in the field.
  return indexValue;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onAddDataNodeButtonClicked()
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  vtkKSDLScene* scene = sequence ? sequence->GetScene() : nullptr;
  if (!sequence)
  {
    return;
  }
  // The nodes first: adding an item may change the list.
  std::vector<vtkSmartPointer<vtkKSDLNode>> nodes;
  // Without a selection the vector stays empty, nothing is added, and the empty index value makes
  // the final scroll do nothing.
  for (QListWidgetItem* item : d->ListWidget_CandidateNodes->selectedItems())
  {
    vtkKSDLNode* node = scene ? scene->GetNodeByID(item->data(Qt::UserRole).toString().toUtf8().constData()) : nullptr;
    if (node)
    {
      // The smart pointer keeps the node valid through the events that the earlier additions send.
      nodes.push_back(node);
    }
  }
  QString indexValue;
  for (vtkKSDLNode* node : nodes)
  {
    // Selects this node alone, which drops the user's multiple selection; another reason to have
    // collected the nodes beforehand.
    d->setCurrentDataNodeCandidate(node);
    // With a numeric index each call advances the field for the next one. Three selected nodes,
    // "0" in the field and an increment of 1 give the items "0", "1" and "2" and leave "3" in the
    // field.
    indexValue = this->onAddCurrentCandidateNode();
  }
  // Only the last node's value is left here, so the table scrolls once, to the item added last.
  d->scrollToDataNodeByIndexValue(indexValue);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::candidateNodeItemDoubleClicked(QListWidgetItem* item)
{
  Q_D(qKSDLSequenceEditWidget);
  if (!item)
  {
    return;
  }
  // Adds the current entry, which is the one double-clicked, because the first press of a double
  // click has already made it current.
  d->scrollToDataNodeByIndexValue(this->onAddCurrentCandidateNode());
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onRemoveDataNodeButtonClicked()
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  if (!sequence)
  {
    return;
  }
  // The set drops duplicates and sorts the rows in ascending order, which the reverse loop below
  // depends on.
  std::set<int> rowSet;
  for (const QModelIndex& index : d->TableWidget_DataNodes->selectionModel()->selectedIndexes())
  {
    if (index.column() == 0)
    {
      rowSet.insert(index.row());
    }
  }
  const std::vector<int> rows(rowSet.begin(), rowSet.end());
  // A single removal needs no grouping of events.
  if (rows.size() == 1)
  {
    sequence->RemoveDataNodeAtValue(sequence->GetNthIndexValue(rows.front()));
    return;
  }
  const int wasModifying = sequence->StartModify();
  // From the last row to the first, because a removal shifts the items behind it. With rows 1 and
  // 3, removing 3 first leaves row 1 in place; removing 1 first would move the old item 3 to row
  // 2, and another item would be removed.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
  {
    sequence->RemoveDataNodeAtValue(sequence->GetNthIndexValue(*row));
  }
  // Sends the events held back since StartModify, so the table is redrawn once and not after each
  // removed row.
  sequence->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onDataNodeEdited(int row, int column)
{
  Q_D(qKSDLSequenceEditWidget);
  QTableWidget* table = d->TableWidget_DataNodes;
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  // Only the user's edit of the current cell counts.
  if (!sequence || row != table->currentRow() || column != table->currentColumn() || row < 0 ||
      row >= sequence->GetNumberOfDataNodes())
  {
    return;
  }
  // The old index value is the key by which the sequence finds the item; it is copied because the
  // edit below may replace it.
  const std::string indexValue = sequence->GetNthIndexValue(row);
  if (indexValue.empty())
  {
    return;
  }
  vtkKSDLNode* node = sequence->GetDataNodeAtValue(indexValue, true);
  QTableWidgetItem* item = table->item(row, column);
  if (!node || !item)
  {
    return;
  }
  // Writing to the node can send Modified at once. Without the flag, updateWidgetFromKSDL would
  // clear the table and delete "item" during the write; with it, that call only schedules a
  // redraw.
  d->WritingCellEdit = true;
  if (column == 1)
  {
    // Renames the data node held by the sequence; the item keeps its index value and its place.
    node->SetName(item->text().toUtf8().constData());
  }
  else if (column == 0)
  {
    // A value another item has (or an empty one) is refused by the
    // sequence; the redraw shows the value kept.
    sequence->UpdateIndexValue(indexValue, item->text().toStdString());
  }
  // Reset before the call below, which would otherwise only schedule a redraw instead of doing it.
  d->WritingCellEdit = false;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onIndexNameEdited()
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->SequenceNode)
  {
    // Runs on each keystroke, so the node also holds the unfinished text while the user is typing.
    d->SequenceNode->SetIndexName(d->LineEdit_IndexName->text().toUtf8().constData());
  }
}

void qKSDLSequenceEditWidget::onIndexUnitEdited()
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->SequenceNode)
  {
    d->SequenceNode->SetIndexUnit(d->LineEdit_IndexUnit->text().toUtf8().constData());
  }
}

void qKSDLSequenceEditWidget::onIndexTypeEdited(QString indexTypeString)
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->SequenceNode)
  {
    // Also reached when updateWidgetFromKSDL moves the combo box to the node's type; the type
    // written is then the one the node already has.
    d->SequenceNode->SetIndexTypeFromString(indexTypeString.toUtf8().constData());
  }
}
