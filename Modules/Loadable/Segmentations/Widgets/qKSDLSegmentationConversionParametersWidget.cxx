#include "qKSDLSegmentationConversionParametersWidget.h"

#include "qKSDLSegmentationGeometryDialog.h"

#include <vtkKSDLSegmentationNode.h>

#include <ctkCollapsibleGroupBox.h>

#include <vtkSegmentation.h>
#include <vtkSegmentationConversionParameters.h>
#include <vtkSegmentationConversionPath.h>
#include <vtkSegmentationConversionPaths.h>
#include <vtkSegmentationConverter.h>
#include <vtkSegmentationConverterRule.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

//----------------------------------------------------------------------------
class Ui_qKSDLSegmentationConversionParametersWidget
{
public:
  QLabel* label_Converting = nullptr;
  QLabel* label_RepresentationName = nullptr;
  QLabel* label = nullptr;
  QLabel* label_SegmentationName = nullptr;
  ctkCollapsibleGroupBox* CollapsibleGroupBox_Paths = nullptr;
  QTableWidget* PathsTable = nullptr;
  ctkCollapsibleGroupBox* CollapsibleGroupBox_Parameters = nullptr;
  QTableWidget* ParametersTable = nullptr;
  QPushButton* pushButton_Convert = nullptr;

  void setupUi(QWidget* widget)
  {
    const char* context = "qKSDLSegmentationConversionParametersWidget";
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    widget->setObjectName("qKSDLSegmentationConversionParametersWidget");
    widget->setWindowTitle(tr("Segmentation conversion parameters"));
    widget->resize(649, 361);
    auto grid = [](QWidget* parent) {
      QGridLayout* layout = new QGridLayout(parent);
      layout->setSpacing(4);
      layout->setContentsMargins(4, 4, 4, 4);
      return layout;
    };
    auto boldLabel = [&](const char* name, const char* text) {
      QLabel* result = new QLabel(tr(text), widget);
      result->setObjectName(name);
      QFont font = result->font();
      font.setBold(true);
      result->setFont(font);
      return result;
    };
    QGridLayout* top = grid(widget);
    QHBoxLayout* title = new QHBoxLayout();
    this->label_Converting = new QLabel(tr("Converting"), widget);
    this->label_Converting->setObjectName("label_Converting");
    title->addWidget(this->label_Converting);
    this->label_RepresentationName = boldLabel("label_RepresentationName", "Closed surface model");
    title->addWidget(this->label_RepresentationName);
    this->label = new QLabel(tr("in"), widget);
    this->label->setObjectName("label");
    title->addWidget(this->label);
    this->label_SegmentationName = boldLabel("label_SegmentationName", "Segmentation");
    title->addWidget(this->label_SegmentationName);
    title->addStretch(1);
    top->addLayout(title, 0, 0);

    auto table = [&](ctkCollapsibleGroupBox* box, const char* name, const QStringList& headers) {
      QGridLayout* layout = grid(box);
      QTableWidget* result = new QTableWidget(0, 2, box);
      result->setObjectName(name);
      result->setHorizontalHeaderLabels(headers);
      result->horizontalHeader()->setDefaultSectionSize(80);
      result->horizontalHeader()->setStretchLastSection(true);
      result->verticalHeader()->setVisible(false);
      layout->addWidget(result, 0, 0);
      return result;
    };
    this->CollapsibleGroupBox_Paths = new ctkCollapsibleGroupBox(widget);
    this->CollapsibleGroupBox_Paths->setObjectName("CollapsibleGroupBox_Paths");
    this->CollapsibleGroupBox_Paths->setTitle(tr("1. Conversion path"));
    this->PathsTable = table(this->CollapsibleGroupBox_Paths, "PathsTable",
      QStringList() << tr("Estimated relative cost") << tr("Path"));
    this->PathsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    this->PathsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    top->addWidget(this->CollapsibleGroupBox_Paths, 1, 0);

    this->CollapsibleGroupBox_Parameters = new ctkCollapsibleGroupBox(widget);
    this->CollapsibleGroupBox_Parameters->setObjectName("CollapsibleGroupBox_Parameters");
    this->CollapsibleGroupBox_Parameters->setTitle(tr("2. Conversion parameters"));
    this->ParametersTable =
      table(this->CollapsibleGroupBox_Parameters, "ParametersTable", QStringList() << tr("Name") << tr("Value"));
    this->ParametersTable->setSelectionMode(QAbstractItemView::NoSelection);
    top->addWidget(this->CollapsibleGroupBox_Parameters, 2, 0);

    QHBoxLayout* convert = new QHBoxLayout();
    convert->addStretch(1);
    this->pushButton_Convert = new QPushButton(tr("Convert"), widget);
    this->pushButton_Convert->setObjectName("pushButton_Convert");
    convert->addWidget(this->pushButton_Convert);
    convert->addStretch(1);
    top->addLayout(convert, 3, 0);
  }
};

//----------------------------------------------------------------------------
class qKSDLSegmentationConversionParametersWidgetPrivate : public Ui_qKSDLSegmentationConversionParametersWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationConversionParametersWidget);

protected:
  qKSDLSegmentationConversionParametersWidget* const q_ptr;

public:
  qKSDLSegmentationConversionParametersWidgetPrivate(qKSDLSegmentationConversionParametersWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  int pathsColumnIndex(const QString& label) const { return this->PathsColumnLabels.indexOf(label); }
  int parametersColumnIndex(const QString& label) const { return this->ParametersColumnLabels.indexOf(label); }
  /// A read-only bold cell with \a text.
  static QTableWidgetItem* messageItem(const QString& text);

  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  QString TargetRepresentationName;
  vtkSmartPointer<vtkSegmentationConversionPaths> PossiblePaths =
    vtkSmartPointer<vtkSegmentationConversionPaths>::New();
  vtkSmartPointer<vtkSegmentationConversionParameters> CurrentConversionParameters =
    vtkSmartPointer<vtkSegmentationConversionParameters>::New();
  QStringList PathsColumnLabels;
  QStringList ParametersColumnLabels;
};

void qKSDLSegmentationConversionParametersWidgetPrivate::init()
{
  Q_Q(qKSDLSegmentationConversionParametersWidget);
  this->setupUi(q);
  this->PathsColumnLabels << qKSDLSegmentationConversionParametersWidget::tr("Cost")
                          << qKSDLSegmentationConversionParametersWidget::tr("Path");
  this->ParametersColumnLabels << qKSDLSegmentationConversionParametersWidget::tr("Name")
                               << qKSDLSegmentationConversionParametersWidget::tr("Value");
  QObject::connect(this->PathsTable, SIGNAL(itemSelectionChanged()), q, SLOT(populateParametersTable()));
  QObject::connect(this->ParametersTable, SIGNAL(itemChanged(QTableWidgetItem*)), q,
    SLOT(onParameterChanged(QTableWidgetItem*)));
  QObject::connect(this->pushButton_Convert, SIGNAL(clicked()), q, SLOT(applyConversion()));
  for (QTableWidget* table : { this->PathsTable, this->ParametersTable })
  {
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
  }
  this->PathsTable->setSelectionMode(QAbstractItemView::SingleSelection);
  this->PathsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->ParametersTable->setSelectionMode(QAbstractItemView::NoSelection);
  this->PathsTable->setColumnCount(this->PathsColumnLabels.size());
  this->ParametersTable->setColumnCount(this->ParametersColumnLabels.size());
  q->populatePathsTable();
  q->populateParametersTable();
}

QTableWidgetItem* qKSDLSegmentationConversionParametersWidgetPrivate::messageItem(const QString& text)
{
  QTableWidgetItem* item = new QTableWidgetItem(text);
  QFont font = item->font();
  font.setWeight(75);
  item->setFont(font);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

//----------------------------------------------------------------------------
qKSDLSegmentationConversionParametersWidget::qKSDLSegmentationConversionParametersWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationConversionParametersWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  d->init();
}

qKSDLSegmentationConversionParametersWidget::~qKSDLSegmentationConversionParametersWidget() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentationConversionParametersWidget::setSegmentationNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  d->SegmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  d->label_SegmentationName->setText(
    d->SegmentationNode ? QString::fromUtf8(d->SegmentationNode->GetName()) : tr("Invalid segmentation"));
  this->populatePathsTable();
  this->populateParametersTable();
}

vtkKSDLNode* qKSDLSegmentationConversionParametersWidget::segmentationNode()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  return d->SegmentationNode;
}

void qKSDLSegmentationConversionParametersWidget::setTargetRepresentationName(QString representationName)
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  d->TargetRepresentationName = representationName;
  d->label_RepresentationName->setText(
    representationName.isEmpty() ? tr("Invalid representation") : representationName);
  this->populatePathsTable();
  this->populateParametersTable();
}

QString qKSDLSegmentationConversionParametersWidget::targetRepresentationName()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  return d->TargetRepresentationName;
}

//----------------------------------------------------------------------------
void qKSDLSegmentationConversionParametersWidget::populatePathsTable()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  const bool wasBlocked = d->PathsTable->blockSignals(true);
  d->PathsTable->clearContents();
  d->PathsTable->setRowCount(0);
  d->PossiblePaths->RemoveAllItems();
  if (!d->SegmentationNode || d->TargetRepresentationName.isEmpty())
  {
    d->PathsTable->blockSignals(wasBlocked);
    return;
  }
  d->SegmentationNode->GetSegmentation()->GetPossibleConversions(d->TargetRepresentationName.toUtf8().constData(),
    d->PossiblePaths);
  const int pathColumn = d->pathsColumnIndex(tr("Path"));
  const int costColumn = d->pathsColumnIndex(tr("Cost"));
  if (d->PossiblePaths->GetNumberOfItems() == 0)
  {
    d->PathsTable->setRowCount(1);
    d->PathsTable->setItem(0, pathColumn, d->messageItem(tr("No path available!")));
    d->PathsTable->blockSignals(wasBlocked);
    return;
  }
  d->PathsTable->setRowCount(d->PossiblePaths->GetNumberOfItems());
  for (int row = 0; row < d->PossiblePaths->GetNumberOfItems(); ++row)
  {
    vtkSegmentationConversionPath* path =
      vtkSegmentationConversionPath::SafeDownCast(d->PossiblePaths->GetItemAsObject(row));
    QString text;
    QString cost;
    if (path)
    {
      cost = QString::number(path->GetCost());
      for (int rule = 0; rule < path->GetNumberOfRules(); ++rule)
      {
        vtkSegmentationConverterRule* step = path->GetRule(rule);
        if (!step)
        {
          continue;
        }
        if (rule == 0)
        {
          text = QString::fromUtf8(step->GetSourceRepresentationName());
        }
        text += " -> " + QString::fromUtf8(step->GetTargetRepresentationName());
      }
    }
    QTableWidgetItem* costItem = new QTableWidgetItem(cost);
    QTableWidgetItem* pathItem = new QTableWidgetItem(text);
    for (QTableWidgetItem* item : { costItem, pathItem })
    {
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      item->setData(Qt::UserRole, row);
    }
    d->PathsTable->setItem(row, costColumn, costItem);
    d->PathsTable->setItem(row, pathColumn, pathItem);
  }
  d->PathsTable->blockSignals(wasBlocked);
}

vtkSegmentationConversionPath* qKSDLSegmentationConversionParametersWidget::selectedPath()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  const QList<QTableWidgetItem*> selected = d->PathsTable->selectedItems();
  if (d->PossiblePaths->GetNumberOfItems() == 0 || selected.isEmpty())
  {
    return nullptr;
  }
  bool valid = false;
  const int index = selected.first()->data(Qt::UserRole).toInt(&valid);
  if (!valid || index < 0 || index >= d->PossiblePaths->GetNumberOfItems())
  {
    return nullptr;
  }
  return vtkSegmentationConversionPath::SafeDownCast(d->PossiblePaths->GetItemAsObject(index));
}

void qKSDLSegmentationConversionParametersWidget::populateParametersTable()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  const bool wasBlocked = d->ParametersTable->blockSignals(true);
  d->ParametersTable->clearContents();
  d->ParametersTable->setRowCount(0);
  const int nameColumn = d->parametersColumnIndex(tr("Name"));
  const int valueColumn = d->parametersColumnIndex(tr("Value"));
  if (!d->SegmentationNode)
  {
    d->ParametersTable->blockSignals(wasBlocked);
    return;
  }
  vtkSegmentationConversionPath* path = this->selectedPath();
  if (!path)
  {
    d->ParametersTable->setRowCount(1);
    d->ParametersTable->setItem(0, valueColumn, d->messageItem(tr("No path selected")));
    d->ParametersTable->blockSignals(wasBlocked);
    return;
  }
  vtkSmartPointer<vtkSegmentationConversionParameters> parameters =
    vtkSmartPointer<vtkSegmentationConversionParameters>::New();
  d->SegmentationNode->GetSegmentation()->GetConverter()->GetConversionParametersForPath(parameters, path);
  if (parameters->GetNumberOfParameters() == 0)
  {
    d->ParametersTable->setRowCount(1);
    d->ParametersTable->setItem(0, valueColumn, d->messageItem(tr("No parameters for selected path")));
    d->ParametersTable->blockSignals(wasBlocked);
    return;
  }
  d->ParametersTable->setRowCount(parameters->GetNumberOfParameters());
  for (int row = 0; row < parameters->GetNumberOfParameters(); ++row)
  {
    const QString name = QString::fromUtf8(parameters->GetName(row).c_str());
    const QString description = QString::fromUtf8(parameters->GetDescription(row).c_str());
    const QString value = QString::fromUtf8(parameters->GetValue(row).c_str());
    QTableWidgetItem* nameItem = new QTableWidgetItem(name);
    nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
    nameItem->setToolTip(description);
    d->ParametersTable->setItem(row, nameColumn, nameItem);
    if (name == vtkSegmentationConverter::GetReferenceImageGeometryParameterName())
    {
      QWidget* cell = new QWidget(d->ParametersTable);
      cell->setToolTip(description);
      QHBoxLayout* layout = new QHBoxLayout(cell);
      layout->setContentsMargins(2, 2, 2, 0);
      layout->setSpacing(4);
      layout->addWidget(new QLabel(value, cell));
      QPushButton* button = new QPushButton(tr("Specify geometry"), cell);
      button->setObjectName("SpecifyGeometryButton");
      QObject::connect(button, SIGNAL(clicked()), this, SLOT(onSpecifyGeometryButtonClicked()));
      layout->addWidget(button);
      d->ParametersTable->setCellWidget(row, valueColumn, cell);
    }
    else
    {
      QTableWidgetItem* valueItem = new QTableWidgetItem(value);
      valueItem->setToolTip(description);
      d->ParametersTable->setItem(row, valueColumn, valueItem);
    }
  }
  d->ParametersTable->blockSignals(wasBlocked);
}

void qKSDLSegmentationConversionParametersWidget::onParameterChanged(QTableWidgetItem* changedItem)
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  if (!d->SegmentationNode)
  {
    qWarning().noquote().nospace() << Q_FUNC_INFO << " failed: segmentation node is invalid";
    return;
  }
  if (!changedItem)
  {
    return;
  }
  QTableWidgetItem* nameItem = d->ParametersTable->item(changedItem->row(), d->parametersColumnIndex(tr("Name")));
  if (!nameItem)
  {
    return;
  }
  d->SegmentationNode->GetSegmentation()->GetConverter()->SetConversionParameter(nameItem->text().toUtf8().constData(),
    changedItem->text().toUtf8().constData(), "");
}

void qKSDLSegmentationConversionParametersWidget::onSpecifyGeometryButtonClicked()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  if (!d->SegmentationNode)
  {
    qCritical().noquote().nospace() << Q_FUNC_INFO << " failed: segmentation node is invalid";
    return;
  }
  qKSDLSegmentationGeometryDialog dialog(d->SegmentationNode, this);
  dialog.setEditEnabled(true);
  dialog.setResampleLabelmaps(false);
  dialog.exec();
  this->populateParametersTable();
}

vtkSegmentationConversionParameters* qKSDLSegmentationConversionParametersWidget::conversionParameters()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  d->CurrentConversionParameters->RemoveAllParameters();
  vtkSegmentationConversionPath* path = this->selectedPath();
  if (d->SegmentationNode && d->SegmentationNode->GetSegmentation() && path)
  {
    d->SegmentationNode->GetSegmentation()->GetConverter()->GetConversionParametersForPath(
      d->CurrentConversionParameters, path);
  }
  return d->CurrentConversionParameters;
}

void qKSDLSegmentationConversionParametersWidget::applyConversion()
{
  Q_D(qKSDLSegmentationConversionParametersWidget);
  if (!d->SegmentationNode)
  {
    qWarning().noquote().nospace() << Q_FUNC_INFO << " failed: segmentation node is invalid";
    return;
  }
  // Commits a value still being typed.
  d->ParametersTable->setCurrentCell(-1, -1);

  vtkWeakPointer<vtkKSDLSegmentationNode> node = d->SegmentationNode;
  const int wasModifying = node->StartModify();
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  vtkSegmentationConversionPath* path = this->selectedPath();
  this->conversionParameters();
  if (!node->GetSegmentation()->CreateRepresentation(path, d->CurrentConversionParameters))
  {
    QMessageBox::warning(nullptr, tr("Conversion failed"),
      tr("Failed to convert %1 to %2!").arg(QString::fromUtf8(node->GetName()), d->TargetRepresentationName),
      QMessageBox::Ok);
  }
  QApplication::restoreOverrideCursor();
  emit conversionDone();
  if (node)
  {
    node->EndModify(wasModifying);
  }
}
