#include "qKSDLSequenceEditWidget.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLSequenceEditWidgetPrivate
{
public:
  void setupUi(qKSDLSequenceEditWidget* widget);
  bool isDataNodeCandidate(vtkKSDLNode* node) const;
  void addNodeToCandidateNodes(vtkKSDLNode* node);
  bool candidateSectionShown() const { return this->ExpandButton_DataNodes->isChecked(); }

  vtkWeakPointer<vtkKSDLSequenceNode> SequenceNode;
  /// The data node class the candidate list was built for (empty: any).
  QString CandidateClassName;
  /// The candidate list is to be rebuilt at the next chance.
  bool CandidatesStale = true;
  QLineEdit* LineEdit_IndexName = nullptr;
  QLineEdit* LineEdit_IndexUnit = nullptr;
  QComboBox* ComboBox_IndexType = nullptr;
  QTableWidget* TableWidget_DataNodes = nullptr;
  QPushButton* ExpandButton_DataNodes = nullptr;
  QGroupBox* GroupBox_CandidateNodes = nullptr;
  QListWidget* ListWidget_CandidateNodes = nullptr;
  QPushButton* PushButton_AddCandidateNode = nullptr;
  QLineEdit* LineEdit_NewCandidateNodeIndexValue = nullptr;
  QDoubleSpinBox* DoubleSpinBox_IndexValueAutoIncrement = nullptr;
  QCheckBox* CheckBox_UseNodeNameAsIndexValue = nullptr;
  QCheckBox* CheckBox_AutoAdvanceDataSelection = nullptr;
  QPushButton* PushButton_RemoveDataNode = nullptr;
  QLabel* Label_DataNodeTypeValue = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::setupUi(qKSDLSequenceEditWidget* widget)
{
  auto tr = [](const char* text) { return QCoreApplication::translate("qKSDLSequenceEditWidget", text); };
  widget->setWindowTitle(tr("Edit sequence"));
  QVBoxLayout* verticalLayout = new QVBoxLayout(widget);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  QGroupBox* indexBox = new QGroupBox(tr("Index properties"), widget);
  indexBox->setObjectName("GroupBox_Sequence");
  QHBoxLayout* indexLayout = new QHBoxLayout(indexBox);
  indexLayout->addWidget(new QLabel(tr("Name:")));
  this->LineEdit_IndexName = new QLineEdit("time");
  this->LineEdit_IndexName->setObjectName("LineEdit_IndexName");
  indexLayout->addWidget(this->LineEdit_IndexName);
  indexLayout->addWidget(new QLabel(tr("Unit:")));
  this->LineEdit_IndexUnit = new QLineEdit("s");
  this->LineEdit_IndexUnit->setObjectName("LineEdit_IndexUnit");
  indexLayout->addWidget(this->LineEdit_IndexUnit);
  indexLayout->addWidget(new QLabel(tr("Type:")));
  this->ComboBox_IndexType = new QComboBox;
  this->ComboBox_IndexType->setObjectName("ComboBox_IndexType");
  for (int type = 0; type < vtkKSDLSequenceNode::NumberOfIndexTypes; ++type)
  {
    this->ComboBox_IndexType->addItem(QString::fromStdString(vtkKSDLSequenceNode::GetIndexTypeAsString(type)));
  }
  indexLayout->addWidget(this->ComboBox_IndexType);
  verticalLayout->addWidget(indexBox);

  QGroupBox* nodesBox = new QGroupBox(tr("Data nodes"), widget);
  nodesBox->setObjectName("GroupBox_SequenceNodes");
  QHBoxLayout* nodesLayout = new QHBoxLayout(nodesBox);
  this->TableWidget_DataNodes = new QTableWidget(0, 2);
  this->TableWidget_DataNodes->setObjectName("TableWidget_DataNodes");
  this->TableWidget_DataNodes->setHorizontalHeaderLabels(QStringList() << tr("Index") << tr("Data node"));
  this->TableWidget_DataNodes->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->TableWidget_DataNodes->setSelectionMode(QAbstractItemView::ExtendedSelection);
  this->TableWidget_DataNodes->horizontalHeader()->setStretchLastSection(true);
  this->TableWidget_DataNodes->setColumnWidth(0, 60);
  this->TableWidget_DataNodes->setColumnWidth(1, 100);
  nodesLayout->addWidget(this->TableWidget_DataNodes, 1);
  this->ExpandButton_DataNodes = new QPushButton(">");
  this->ExpandButton_DataNodes->setObjectName("ExpandButton_DataNodes");
  this->ExpandButton_DataNodes->setCheckable(true);
  this->ExpandButton_DataNodes->setToolTip(tr("Add/remove data nodes"));
  this->ExpandButton_DataNodes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  this->ExpandButton_DataNodes->setMaximumWidth(20);
  nodesLayout->addWidget(this->ExpandButton_DataNodes);
  this->GroupBox_CandidateNodes = new QGroupBox(tr("Add/remove data nodes"));
  this->GroupBox_CandidateNodes->setObjectName("GroupBox_CandidateNodes");
  QVBoxLayout* candidateLayout = new QVBoxLayout(this->GroupBox_CandidateNodes);
  QGridLayout* grid = new QGridLayout;
  this->PushButton_AddCandidateNode = new QPushButton;
  this->PushButton_AddCandidateNode->setObjectName("PushButton_AddCandidateNode");
  this->PushButton_AddCandidateNode->setToolTip(tr("Add to sequence items"));
  this->PushButton_AddCandidateNode->setIcon(widget->style()->standardIcon(QStyle::SP_ArrowLeft));
  grid->addWidget(this->PushButton_AddCandidateNode, 0, 0);
  grid->addWidget(new QLabel(tr("Index value:")), 0, 1);
  this->LineEdit_NewCandidateNodeIndexValue = new QLineEdit("0");
  this->LineEdit_NewCandidateNodeIndexValue->setObjectName("LineEdit_NewCandidateNodeIndexValue");
  grid->addWidget(this->LineEdit_NewCandidateNodeIndexValue, 0, 2);
  QLabel* incrementLabel = new QLabel(tr("Index increment:"));
  incrementLabel->setToolTip(tr("Increment index by this much after adding a data node"));
  grid->addWidget(incrementLabel, 1, 0, 1, 2);
  this->DoubleSpinBox_IndexValueAutoIncrement = new QDoubleSpinBox;
  this->DoubleSpinBox_IndexValueAutoIncrement->setObjectName("DoubleSpinBox_IndexValueAutoIncrement");
  this->DoubleSpinBox_IndexValueAutoIncrement->setMaximum(1000000);
  this->DoubleSpinBox_IndexValueAutoIncrement->setDecimals(4);
  this->DoubleSpinBox_IndexValueAutoIncrement->setValue(1);
  this->DoubleSpinBox_IndexValueAutoIncrement->setToolTip(incrementLabel->toolTip());
  grid->addWidget(this->DoubleSpinBox_IndexValueAutoIncrement, 1, 2);
  QLabel* useNameLabel = new QLabel(tr("Use node name:"));
  useNameLabel->setToolTip(tr("Use node name as index value"));
  grid->addWidget(useNameLabel, 2, 0, 1, 2);
  this->CheckBox_UseNodeNameAsIndexValue = new QCheckBox;
  this->CheckBox_UseNodeNameAsIndexValue->setObjectName("CheckBox_UseNodeNameAsIndexValue");
  this->CheckBox_UseNodeNameAsIndexValue->setChecked(true);
  this->CheckBox_UseNodeNameAsIndexValue->setToolTip(useNameLabel->toolTip());
  grid->addWidget(this->CheckBox_UseNodeNameAsIndexValue, 2, 2);
  QLabel* advanceLabel = new QLabel(tr("Auto-advance:"));
  advanceLabel->setToolTip(
    tr("If enabled then after the selected node is added to the sequence items the selection moves to the next item"));
  grid->addWidget(advanceLabel, 3, 0, 1, 2);
  this->CheckBox_AutoAdvanceDataSelection = new QCheckBox;
  this->CheckBox_AutoAdvanceDataSelection->setObjectName("CheckBox_AutoAdvanceDataSelection");
  this->CheckBox_AutoAdvanceDataSelection->setChecked(true);
  this->CheckBox_AutoAdvanceDataSelection->setToolTip(advanceLabel->toolTip());
  grid->addWidget(this->CheckBox_AutoAdvanceDataSelection, 3, 2);
  candidateLayout->addLayout(grid);
  this->ListWidget_CandidateNodes = new QListWidget;
  this->ListWidget_CandidateNodes->setObjectName("ListWidget_CandidateNodes");
  this->ListWidget_CandidateNodes->setSelectionMode(QAbstractItemView::ExtendedSelection);
  candidateLayout->addWidget(this->ListWidget_CandidateNodes, 1);
  QHBoxLayout* removeRow = new QHBoxLayout;
  this->PushButton_RemoveDataNode = new QPushButton;
  this->PushButton_RemoveDataNode->setObjectName("PushButton_RemoveDataNode");
  this->PushButton_RemoveDataNode->setIcon(QIcon(":/Icons/DataNodeDelete.png"));
  this->PushButton_RemoveDataNode->setToolTip(tr("Remove the selected items from the sequence"));
  this->PushButton_RemoveDataNode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  removeRow->addWidget(this->PushButton_RemoveDataNode);
  removeRow->addStretch(1);
  removeRow->addWidget(new QLabel(tr("Node type:")));
  this->Label_DataNodeTypeValue = new QLabel("-");
  this->Label_DataNodeTypeValue->setObjectName("Label_DataNodeTypeValue");
  removeRow->addWidget(this->Label_DataNodeTypeValue);
  candidateLayout->addLayout(removeRow);
  nodesLayout->addWidget(this->GroupBox_CandidateNodes);
  verticalLayout->addWidget(nodesBox);
}

//-----------------------------------------------------------------------------
bool qKSDLSequenceEditWidgetPrivate::isDataNodeCandidate(vtkKSDLNode* node) const
{
  if (!node || !node->HasCopyContent() || node->GetHideFromEditors() || node->IsA("vtkKSDLSequenceNode") ||
      node->IsA("vtkKSDLSequenceBrowserNode") || node->IsA("vtkKSDLStorageNode") || node->IsA("vtkKSDLDisplayNode") ||
      node->GetSingletonTag())
  {
    return false;
  }
  const std::string dataClass = this->SequenceNode ? this->SequenceNode->GetDataNodeClassName() : std::string();
  return dataClass.empty() || dataClass == node->GetClassName();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidgetPrivate::addNodeToCandidateNodes(vtkKSDLNode* node)
{
  QListWidgetItem* item = new QListWidgetItem(QString::fromUtf8(node->GetName() ? node->GetName() : node->GetID()));
  item->setData(Qt::UserRole, QString::fromUtf8(node->GetID()));
  this->ListWidget_CandidateNodes->addItem(item);
}

//-----------------------------------------------------------------------------
qKSDLSequenceEditWidget::qKSDLSequenceEditWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSequenceEditWidgetPrivate)
{
  Q_D(qKSDLSequenceEditWidget);
  d->setupUi(this);
  connect(d->ExpandButton_DataNodes, SIGNAL(toggled(bool)), this, SLOT(setCandidateNodesSectionVisible(bool)));
  connect(d->ListWidget_CandidateNodes, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this,
    SLOT(candidateNodeItemDoubleClicked(QListWidgetItem*)));
  connect(d->LineEdit_NewCandidateNodeIndexValue, SIGNAL(returnPressed()), this, SLOT(onAddDataNodeButtonClicked()));
  connect(d->LineEdit_IndexName, SIGNAL(textEdited(const QString&)), this, SLOT(onIndexNameEdited()));
  connect(d->LineEdit_IndexUnit, SIGNAL(textEdited(const QString&)), this, SLOT(onIndexUnitEdited()));
  connect(d->ComboBox_IndexType, SIGNAL(activated(int)), this, SLOT(onIndexTypeEdited(int)));
  connect(d->TableWidget_DataNodes, SIGNAL(cellChanged(int, int)), this, SLOT(onDataNodeEdited(int, int)));
  connect(d->PushButton_AddCandidateNode, SIGNAL(clicked()), this, SLOT(onAddDataNodeButtonClicked()));
  connect(d->PushButton_RemoveDataNode, SIGNAL(clicked()), this, SLOT(onRemoveDataNodeButtonClicked()));
  this->setCandidateNodesSectionVisible(false);
  this->updateWidgetFromKSDL();
}

qKSDLSequenceEditWidget::~qKSDLSequenceEditWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::setKSDLScene(vtkKSDLScene* scene)
{
  vtkKSDLScene* previous = this->ksdlScene();
  this->Superclass::setKSDLScene(scene);
  // Reconnect, so that setting the scene again never doubles the candidates.
  this->qvtkReconnect(previous, scene, vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::NodeRemovedEvent, this,
    SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndImportEvent, this, SLOT(onKSDLSceneEndImportEvent()));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndBatchProcessEvent, this,
    SLOT(onKSDLSceneEndBatchProcessEvent()));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndCloseEvent, this, SLOT(onKSDLSceneEndCloseEvent()));
  this->qvtkReconnect(previous, scene, vtkKSDLScene::EndRestoreEvent, this, SLOT(onKSDLSceneEndRestoreEvent()));
  this->updateWidgetFromKSDL();
  this->updateCandidateNodesWidgetFromKSDL(true);
}

vtkKSDLSequenceNode* qKSDLSequenceEditWidget::ksdlSequenceNode() const
{
  Q_D(const qKSDLSequenceEditWidget);
  return d->SequenceNode;
}

void qKSDLSequenceEditWidget::setKSDLSequenceNode(vtkKSDLNode* sequenceNode)
{
  this->setKSDLSequenceNode(vtkKSDLSequenceNode::SafeDownCast(sequenceNode));
}

void qKSDLSequenceEditWidget::setKSDLSequenceNode(vtkKSDLSequenceNode* sequenceNode)
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->SequenceNode == sequenceNode)
  {
    return;
  }
  this->qvtkReconnect(d->SequenceNode, sequenceNode, vtkCommand::ModifiedEvent, this, SLOT(onSequenceNodeModified()));
  d->SequenceNode = sequenceNode;
  this->updateWidgetFromKSDL();
  this->updateCandidateNodesWidgetFromKSDL();
}

bool qKSDLSequenceEditWidget::isCandidateNodesSectionVisible() const
{
  Q_D(const qKSDLSequenceEditWidget);
  return d->ExpandButton_DataNodes->isChecked();
}

void qKSDLSequenceEditWidget::setCandidateNodesSectionVisible(bool visible)
{
  Q_D(qKSDLSequenceEditWidget);
  {
    QSignalBlocker blocker(d->ExpandButton_DataNodes);
    d->ExpandButton_DataNodes->setChecked(visible);
  }
  d->ExpandButton_DataNodes->setText(visible ? ">" : "<");
  d->GroupBox_CandidateNodes->setVisible(visible);
  if (visible)
  {
    this->updateCandidateNodesWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  this->setEnabled(sequence != nullptr);
  QSignalBlocker blockTable(d->TableWidget_DataNodes);
  if (!sequence)
  {
    d->TableWidget_DataNodes->setRowCount(0);
    d->Label_DataNodeTypeValue->setText("-");
    return;
  }
  if (!d->LineEdit_IndexName->hasFocus())
  {
    d->LineEdit_IndexName->setText(QString::fromUtf8(sequence->GetIndexName()));
  }
  if (!d->LineEdit_IndexUnit->hasFocus())
  {
    d->LineEdit_IndexUnit->setText(QString::fromUtf8(sequence->GetIndexUnit()));
  }
  {
    QSignalBlocker blockType(d->ComboBox_IndexType);
    d->ComboBox_IndexType->setCurrentIndex(sequence->GetIndexType());
  }
  const QString dataClass = QString::fromStdString(sequence->GetDataNodeClassName());
  d->Label_DataNodeTypeValue->setText(dataClass.isEmpty() ? QString("-") : dataClass);
  const int count = sequence->GetNumberOfDataNodes();
  d->TableWidget_DataNodes->setRowCount(count);
  for (int row = 0; row < count; ++row)
  {
    // Items are reused (an edit of a cell may be what redraws the table).
    vtkKSDLNode* node = sequence->GetNthDataNode(row);
    const QString texts[2] = { QString::fromStdString(sequence->GetNthIndexValue(row)),
      QString::fromUtf8(node && node->GetName() ? node->GetName() : "") };
    for (int column = 0; column < 2; ++column)
    {
      QTableWidgetItem* item = d->TableWidget_DataNodes->item(row, column);
      if (!item)
      {
        item = new QTableWidgetItem;
        d->TableWidget_DataNodes->setItem(row, column, item);
      }
      item->setText(texts[column]);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::updateCandidateNodesWidgetFromKSDL(bool forceUpdate)
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!d->SequenceNode || !scene || !d->candidateSectionShown())
  {
    d->ListWidget_CandidateNodes->clear();
    d->CandidateClassName.clear();
    d->CandidatesStale = true;
    return;
  }
  const QString dataClass = QString::fromStdString(d->SequenceNode->GetDataNodeClassName());
  if (dataClass != d->CandidateClassName)
  {
    d->CandidatesStale = true;
  }
  if (!forceUpdate && !d->CandidatesStale)
  {
    return;
  }
  d->CandidateClassName = dataClass;
  const QString current = d->ListWidget_CandidateNodes->currentItem()
                            ? d->ListWidget_CandidateNodes->currentItem()->data(Qt::UserRole).toString()
                            : QString();
  d->ListWidget_CandidateNodes->clear();
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    if (!d->isDataNodeCandidate(node))
    {
      continue;
    }
    d->addNodeToCandidateNodes(node);
    if (QString::fromUtf8(node->GetID()) == current)
    {
      d->ListWidget_CandidateNodes->setCurrentRow(d->ListWidget_CandidateNodes->count() - 1);
    }
  }
  d->CandidatesStale = false;
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onSequenceNodeModified()
{
  this->updateWidgetFromKSDL();
  this->updateCandidateNodesWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onNodeAddedEvent(vtkObject* scene, vtkObject* node)
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLScene* ksdlScene = vtkKSDLScene::SafeDownCast(scene);
  if (!ksdlScene || ksdlScene->IsBatchProcessing() || !d->candidateSectionShown() || d->CandidatesStale)
  {
    d->CandidatesStale = true;
    return;
  }
  vtkKSDLNode* added = vtkKSDLNode::SafeDownCast(node);
  if (added && added->GetID() && d->isDataNodeCandidate(added))
  {
    d->addNodeToCandidateNodes(added);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onNodeRemovedEvent(vtkObject* scene, vtkObject* node)
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLScene* ksdlScene = vtkKSDLScene::SafeDownCast(scene);
  if (!ksdlScene || ksdlScene->IsBatchProcessing() || !d->candidateSectionShown() || d->CandidatesStale)
  {
    d->CandidatesStale = true;
    return;
  }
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
      delete d->ListWidget_CandidateNodes->takeItem(row);
      break;
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onKSDLSceneEndImportEvent()
{
  this->updateCandidateNodesWidgetFromKSDL(true);
}

void qKSDLSequenceEditWidget::onKSDLSceneEndRestoreEvent()
{
  this->updateCandidateNodesWidgetFromKSDL(true);
}

void qKSDLSequenceEditWidget::onKSDLSceneEndBatchProcessEvent()
{
  // Nodes added or removed during the batch marked the list stale; an import
  // or a restore, which end a batch too, has built it already.
  if (this->ksdlScene())
  {
    this->updateCandidateNodesWidgetFromKSDL(false);
  }
}

void qKSDLSequenceEditWidget::onKSDLSceneEndCloseEvent()
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (scene && !scene->IsBatchProcessing())
  {
    this->updateCandidateNodesWidgetFromKSDL(true);
    this->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
QString qKSDLSequenceEditWidget::onAddCurrentCandidateNode()
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  QListWidgetItem* item = d->ListWidget_CandidateNodes->currentItem();
  vtkKSDLNode* node = item && this->ksdlScene()
                        ? this->ksdlScene()->GetNodeByID(item->data(Qt::UserRole).toString().toUtf8().constData())
                        : nullptr;
  if (!sequence || !node)
  {
    return QString();
  }
  QString indexValue = d->LineEdit_NewCandidateNodeIndexValue->text();
  if (d->CheckBox_UseNodeNameAsIndexValue->isChecked() && node->GetName() && *node->GetName())
  {
    indexValue = QString::fromUtf8(node->GetName());
    if (sequence->GetIndexType() == vtkKSDLSequenceNode::NumericIndex)
    {
      bool isNumber = false;
      indexValue.toDouble(&isNumber);
      if (!isNumber)
      {
        indexValue = d->LineEdit_NewCandidateNodeIndexValue->text();
      }
    }
  }
  if (indexValue.isEmpty() || !sequence->SetDataNodeAtValue(node, indexValue.toStdString()))
  {
    return QString();
  }
  // The next index value, for numeric sequences.
  bool isNumber = false;
  const double entered = d->LineEdit_NewCandidateNodeIndexValue->text().toDouble(&isNumber);
  if (isNumber)
  {
    d->LineEdit_NewCandidateNodeIndexValue->setText(
      QString::number(entered + d->DoubleSpinBox_IndexValueAutoIncrement->value(), 'g', 12));
  }
  if (d->CheckBox_AutoAdvanceDataSelection->isChecked())
  {
    const int next = d->ListWidget_CandidateNodes->currentRow() + 1;
    if (next < d->ListWidget_CandidateNodes->count())
    {
      d->ListWidget_CandidateNodes->setCurrentRow(next);
    }
  }
  return indexValue;
}

void qKSDLSequenceEditWidget::onAddDataNodeButtonClicked()
{
  this->onAddCurrentCandidateNode();
}

void qKSDLSequenceEditWidget::candidateNodeItemDoubleClicked(QListWidgetItem* item)
{
  Q_D(qKSDLSequenceEditWidget);
  d->ListWidget_CandidateNodes->setCurrentItem(item);
  this->onAddCurrentCandidateNode();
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
  QStringList values;
  QSet<int> rows;
  for (const QModelIndex& index : d->TableWidget_DataNodes->selectionModel()->selectedIndexes())
  {
    rows.insert(index.row());
  }
  for (int row : rows)
  {
    if (row < sequence->GetNumberOfDataNodes())
    {
      values << QString::fromStdString(sequence->GetNthIndexValue(row));
    }
  }
  const int wasModifying = sequence->StartModify();
  for (const QString& value : values)
  {
    sequence->RemoveDataNodeAtValue(value.toStdString());
  }
  sequence->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLSequenceEditWidget::onDataNodeEdited(int row, int column)
{
  Q_D(qKSDLSequenceEditWidget);
  vtkKSDLSequenceNode* sequence = d->SequenceNode;
  QTableWidgetItem* item = d->TableWidget_DataNodes->item(row, column);
  if (!sequence || !item || row >= sequence->GetNumberOfDataNodes())
  {
    return;
  }
  if (column == 0)
  {
    // A value taken by another item (or empty) is refused: the table shows the old value again.
    if (!sequence->UpdateIndexValue(sequence->GetNthIndexValue(row), item->text().toStdString()))
    {
      this->updateWidgetFromKSDL();
    }
  }
  else if (vtkKSDLNode* node = sequence->GetNthDataNode(row))
  {
    node->SetName(item->text().toUtf8().constData());
    sequence->Modified();
  }
}

void qKSDLSequenceEditWidget::onIndexNameEdited()
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->SequenceNode)
  {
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

void qKSDLSequenceEditWidget::onIndexTypeEdited(int index)
{
  Q_D(qKSDLSequenceEditWidget);
  if (d->SequenceNode && index >= 0)
  {
    d->SequenceNode->SetIndexType(index);
  }
}
