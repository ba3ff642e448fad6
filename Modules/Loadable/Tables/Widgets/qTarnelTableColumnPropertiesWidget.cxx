#include "qTarnelTableColumnPropertiesWidget.h"

#include "ui_qTarnelTableColumnPropertiesWidget.h"

#include <qKSDLTableView.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace
{
const char SchemaPropertyName[] = "SchemaPropertyName";
}

//-----------------------------------------------------------------------------
class qTarnelTableColumnPropertiesWidgetPrivate : public Ui_qTarnelTableColumnPropertiesWidget
{
  Q_DECLARE_PUBLIC(qTarnelTableColumnPropertiesWidget);

protected:
  qTarnelTableColumnPropertiesWidget* const q_ptr;

public:
  explicit qTarnelTableColumnPropertiesWidgetPrivate(qTarnelTableColumnPropertiesWidget& object)
    : q_ptr(&object)
  {
  }
  void setup();
  /// Moves the observation to \a node and stores it; true when it changed.
  bool setTableNode(vtkKSDLTableNode* node);
  void setButtonsVisible(bool visible)
  {
    this->ApplyTypeChangeButton->setVisible(visible);
    this->CancelTypeChangeButton->setVisible(visible);
  }

  QStringList ColumnNames;
  bool ColumnNameVisible = true;
  bool ConfirmTypeChange = true;
  QList<QLineEdit*> PropertyEditWidgets;
  vtkWeakPointer<vtkKSDLTableNode> CurrentTableNode;
  QPointer<qKSDLTableView> TableView;
};

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidgetPrivate::setup()
{
  Q_Q(qTarnelTableColumnPropertiesWidget);
  this->setupUi(q);
  this->setButtonsVisible(false);
  const QList<QPair<QLineEdit*, const char*>> edits = {
    { this->NullValueLineEdit, "nullValue" },
    { this->TitleLineEdit, "title" },
    { this->DescriptionLineEdit, "description" },
    { this->UnitLabelLineEdit, "unitLabel" },
    { this->ComponentCountLineEdit, "componentCount" },
    { this->ComponentNamesLineEdit, "componentNames" },
  };
  for (const auto& edit : edits)
  {
    edit.first->setProperty(SchemaPropertyName, QString(edit.second));
    this->PropertyEditWidgets << edit.first;
    QObject::connect(edit.first, SIGNAL(textEdited(const QString&)), q, SLOT(onPropertyChanged(const QString&)));
  }
  QObject::connect(this->DataTypeComboBox, SIGNAL(currentIndexChanged(const QString&)), q,
    SLOT(onDataTypeChanged(const QString&)));
  QObject::connect(this->ApplyTypeChangeButton, SIGNAL(clicked()), q, SLOT(onApplyTypeChange()));
  QObject::connect(this->CancelTypeChangeButton, SIGNAL(clicked()), q, SLOT(onCancelTypeChange()));
}

//-----------------------------------------------------------------------------
bool qTarnelTableColumnPropertiesWidgetPrivate::setTableNode(vtkKSDLTableNode* node)
{
  Q_Q(qTarnelTableColumnPropertiesWidget);
  if (node == this->CurrentTableNode)
  {
    return false;
  }
  q->qvtkReconnect(this->CurrentTableNode, node, vtkCommand::ModifiedEvent, q, SLOT(updateWidget()));
  this->CurrentTableNode = node;
  return true;
}

//-----------------------------------------------------------------------------
qTarnelTableColumnPropertiesWidget::qTarnelTableColumnPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTableColumnPropertiesWidgetPrivate(*this))
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  d->setup();
}

//-----------------------------------------------------------------------------
qTarnelTableColumnPropertiesWidget::~qTarnelTableColumnPropertiesWidget()
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (d->CurrentTableNode)
  {
    this->qvtkDisconnect(d->CurrentTableNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidget()));
    d->CurrentTableNode = nullptr;
  }
}

//-----------------------------------------------------------------------------
vtkKSDLTableNode* qTarnelTableColumnPropertiesWidget::ksdlTableNode() const
{
  Q_D(const qTarnelTableColumnPropertiesWidget);
  return d->CurrentTableNode;
}

//-----------------------------------------------------------------------------
QStringList qTarnelTableColumnPropertiesWidget::ksdlTableColumnNames() const
{
  Q_D(const qTarnelTableColumnPropertiesWidget);
  return d->ColumnNames;
}

//-----------------------------------------------------------------------------
bool qTarnelTableColumnPropertiesWidget::columnNameVisible() const
{
  Q_D(const qTarnelTableColumnPropertiesWidget);
  return d->ColumnNameVisible;
}

//-----------------------------------------------------------------------------
bool qTarnelTableColumnPropertiesWidget::confirmTypeChange() const
{
  Q_D(const qTarnelTableColumnPropertiesWidget);
  return d->ConfirmTypeChange;
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setKSDLTableNode(vtkKSDLTableNode* tableNode)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (d->setTableNode(tableNode))
  {
    this->updateWidget();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setKSDLTableNode(vtkKSDLNode* tableNode)
{
  this->setKSDLTableNode(vtkKSDLTableNode::SafeDownCast(tableNode));
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setKSDLTableColumnName(const QString& selectedColumn)
{
  this->setKSDLTableColumnNames(QStringList() << selectedColumn);
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setKSDLTableColumnNames(const QStringList& selectedColumns)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  d->ColumnNames = selectedColumns;
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setColumnNameVisible(bool visible)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (d->ColumnNameVisible == visible)
  {
    return;
  }
  d->ColumnNameVisible = visible;
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setConfirmTypeChange(bool confirm)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (d->ConfirmTypeChange == confirm)
  {
    return;
  }
  d->ConfirmTypeChange = confirm;
  if (!confirm)
  {
    this->updateWidget();
    d->setButtonsVisible(false);
  }
}

//-----------------------------------------------------------------------------
QString qTarnelTableColumnPropertiesWidget::columnProperty(QString propertyName) const
{
  Q_D(const qTarnelTableColumnPropertiesWidget);
  if (!d->CurrentTableNode)
  {
    qWarning() << Q_FUNC_INFO << " failed: table node is not selected";
    return QString();
  }
  if (d->ColumnNames.isEmpty())
  {
    return QString();
  }
  const std::string property = propertyName.toUtf8().constData();
  const std::string first =
    d->CurrentTableNode->GetColumnProperty(d->ColumnNames.first().toUtf8().constData(), property);
  for (const QString& column : d->ColumnNames)
  {
    if (d->CurrentTableNode->GetColumnProperty(column.toUtf8().constData(), property) != first)
    {
      return QString();
    }
  }
  return QString::fromUtf8(first.c_str());
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setColumnProperty(QString propertyName, QString propertyValue)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (!d->CurrentTableNode)
  {
    qWarning() << Q_FUNC_INFO << " failed: table node is not selected";
    return;
  }
  if (d->ColumnNames.isEmpty())
  {
    qWarning() << Q_FUNC_INFO << " failed: table column names are not specified";
    return;
  }
  // The list is copied: a write may refresh the widget.
  const QStringList columns = d->ColumnNames;
  vtkKSDLTableNode* node = d->CurrentTableNode;
  for (const QString& column : columns)
  {
    node->SetColumnProperty(column.toUtf8().constData(), propertyName.toUtf8().constData(),
      propertyValue.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::updateWidget()
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  d->NameLabel->setVisible(d->ColumnNameVisible);
  d->NameLineEdit->setVisible(d->ColumnNameVisible);
  if (!d->CurrentTableNode)
  {
    this->setEnabled(false);
    return;
  }
  // Compared as text with "1": "2" ... "9", "10" show the rows, "", "0"
  // and "1" hide them.
  const QString componentCount = this->columnProperty("componentCount");
  const bool components = componentCount > QString("1");
  d->ComponentCountLabel->setVisible(components);
  d->ComponentCountLineEdit->setVisible(components);
  d->ComponentNamesLabel->setVisible(components);
  d->ComponentNamesLineEdit->setVisible(components);

  d->NameLineEdit->setText(d->ColumnNames.join(", "));
  {
    QSignalBlocker blocker(d->DataTypeComboBox);
    d->DataTypeComboBox->setCurrentIndex(
      d->DataTypeComboBox->findText(this->columnProperty("type"), Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  for (QLineEdit* edit : d->PropertyEditWidgets)
  {
    const QString text = this->columnProperty(edit->property(SchemaPropertyName).toString());
    if (edit->text() != text)
    {
      edit->setText(text);
    }
  }
  this->setEnabled(!d->ColumnNames.isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::setSelectionFromKSDLTableView(qKSDLTableView* tableView)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (tableView == d->TableView)
  {
    return;
  }
  this->Superclass::setKSDLScene(tableView ? tableView->ksdlScene() : nullptr);
  if (d->setTableNode(tableView ? tableView->ksdlTableNode() : nullptr))
  {
    this->updateWidget();
  }
  if (d->TableView)
  {
    QObject::disconnect(d->TableView, SIGNAL(selectionChanged()), this, SLOT(tableViewSelectionChanged()));
  }
  d->TableView = tableView;
  if (tableView)
  {
    QObject::connect(tableView, SIGNAL(selectionChanged()), this, SLOT(tableViewSelectionChanged()));
  }
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::tableViewSelectionChanged()
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (!d->TableView)
  {
    if (d->CurrentTableNode)
    {
      d->setTableNode(nullptr);
      this->updateWidget();
    }
    return;
  }
  vtkKSDLTableNode* node = d->TableView->ksdlTableNode();
  if (d->setTableNode(node))
  {
    this->updateWidget();
  }
  QStringList columns;
  if (node)
  {
    for (int index : d->TableView->selectedKSDLTableColumnIndices())
    {
      columns << QString::fromUtf8(node->GetColumnName(index).c_str());
    }
  }
  d->ColumnNames = columns;
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::onDataTypeChanged(const QString& type)
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  if (type == this->columnProperty("type"))
  {
    return;
  }
  if (d->ConfirmTypeChange)
  {
    d->setButtonsVisible(true);
  }
  else
  {
    this->setColumnProperty("type", d->DataTypeComboBox->currentText());
  }
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::onPropertyChanged(const QString& text)
{
  QLineEdit* edit = qobject_cast<QLineEdit*>(this->sender());
  if (!edit)
  {
    return;
  }
  this->setColumnProperty(edit->property(SchemaPropertyName).toString(), text);
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::onApplyTypeChange()
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  this->setColumnProperty("type", d->DataTypeComboBox->currentText());
  d->setButtonsVisible(false);
}

//-----------------------------------------------------------------------------
void qTarnelTableColumnPropertiesWidget::onCancelTypeChange()
{
  Q_D(qTarnelTableColumnPropertiesWidget);
  this->updateWidget();
  d->setButtonsVisible(false);
}
