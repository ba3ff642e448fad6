/*
 * Fills a combo box with the names of a data set's arrays and reports which one is selected. A new
 * data set, its ModifiedEvent or new attribute types all lead to updateFromDataSet(), which
 * rebuilds the items and a parallel list of array pointers, then restores the selection by name.
 * Both that rebuild and a user's choice end in onCurrentIndexChanged(), the one place that emits
 * the currentArrayChanged() signals, and only when the name differs from the last one announced.
 */
#include "ctkVTKDataSetArrayComboBox.h"

#include <vtkAbstractArray.h>
#include <vtkDataObject.h>
#include <vtkCellData.h>
#include <vtkDataSet.h>
#include <vtkPointData.h>
#include <vtkWeakPointer.h>

//----------------------------------------------------------------------------
class ctkVTKDataSetArrayComboBoxPrivate
{
public:
  // Collects the arrays in display order, point data before cell data. Arrays without a name are
  // left out, because selection is kept and restored by name.
  QList<vtkAbstractArray*> arrays() const
  {
    QList<vtkAbstractArray*> result;
    if (!this->DataSet)
    {
      return result;
    }
    QList<vtkFieldData*> fields;
    if (this->AttributeTypes & ctkVTKDataSetArrayComboBox::PointsAttribute)
    {
      fields << this->DataSet->GetPointData();
    }
    if (this->AttributeTypes & ctkVTKDataSetArrayComboBox::CellsAttribute)
    {
      fields << this->DataSet->GetCellData();
    }
    for (vtkFieldData* field : fields)
    {
      for (int i = 0; field && i < field->GetNumberOfArrays(); ++i)
      {
        vtkAbstractArray* array = field->GetAbstractArray(i);
        if (array && array->GetName() && array->GetName()[0] != '\0')
        {
          result << array;
        }
      }
    }
    return result;
  }

  vtkWeakPointer<vtkDataSet> DataSet;
  ctkVTKDataSetArrayComboBox::AttributeTypes AttributeTypes = ctkVTKDataSetArrayComboBox::AllAttributes;
  // Parallel to the combo box items: entry i is the array shown by item i. Both are rebuilt
  // together in updateFromDataSet().
  QList<vtkAbstractArray*> Arrays;
  // The name last announced; it decides what to reselect after a rebuild and whether a change
  // needs signals.
  QString CurrentName;
  // True while the items are rebuilt, when index changes are to be ignored.
  bool Updating = false;
};

//----------------------------------------------------------------------------
ctkVTKDataSetArrayComboBox::ctkVTKDataSetArrayComboBox(QWidget* parent)
  : QComboBox(parent)
  , d_ptr(new ctkVTKDataSetArrayComboBoxPrivate)
{
  connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
    &ctkVTKDataSetArrayComboBox::onCurrentIndexChanged);
}

//----------------------------------------------------------------------------
ctkVTKDataSetArrayComboBox::~ctkVTKDataSetArrayComboBox() = default;

//----------------------------------------------------------------------------
vtkDataSet* ctkVTKDataSetArrayComboBox::dataSet() const
{
  Q_D(const ctkVTKDataSetArrayComboBox);
  return d->DataSet;
}

//----------------------------------------------------------------------------
void ctkVTKDataSetArrayComboBox::setDataSet(vtkDataSet* newDataSet)
{
  Q_D(ctkVTKDataSetArrayComboBox);
  if (d->DataSet == newDataSet)
  {
    return;
  }
  // Done before the assignment, while d->DataSet still names the old data set to disconnect from.
  this->qvtkReconnect(d->DataSet, newDataSet, vtkCommand::ModifiedEvent, this, SLOT(updateFromDataSet()));
  d->DataSet = newDataSet;
  this->updateFromDataSet();
}

//----------------------------------------------------------------------------
ctkVTKDataSetArrayComboBox::AttributeTypes ctkVTKDataSetArrayComboBox::attributeTypes() const
{
  Q_D(const ctkVTKDataSetArrayComboBox);
  return d->AttributeTypes;
}

//----------------------------------------------------------------------------
void ctkVTKDataSetArrayComboBox::setAttributeTypes(const AttributeTypes& types)
{
  Q_D(ctkVTKDataSetArrayComboBox);
  d->AttributeTypes = types;
  this->updateFromDataSet();
}

//----------------------------------------------------------------------------
void ctkVTKDataSetArrayComboBox::updateFromDataSet()
{
  Q_D(ctkVTKDataSetArrayComboBox);
  const QString previous = d->CurrentName;
  // clear(), the first addItem() and setCurrentIndex() each may change the current index. Without
  // this flag those passing states would overwrite CurrentName and be announced as selections.
  d->Updating = true;
  this->clear();
  d->Arrays = d->arrays();
  for (vtkAbstractArray* array : d->Arrays)
  {
    this->addItem(QString::fromUtf8(array->GetName()));
  }
  // Qt selects the first item added to an empty combo box, so the index is set even when nothing
  // matches: findText() then gives -1, which clears the selection.
  this->setCurrentIndex(this->findText(previous));
  d->Updating = false;
  // Called by hand because the changes above were ignored. If the previous array is gone, this
  // announces an empty name and a null array.
  this->onCurrentIndexChanged(this->currentIndex());
}

//----------------------------------------------------------------------------
vtkAbstractArray* ctkVTKDataSetArrayComboBox::currentArray() const
{
  Q_D(const ctkVTKDataSetArrayComboBox);
  const int index = this->currentIndex();
  return index >= 0 && index < d->Arrays.size() ? d->Arrays[index] : nullptr;
}

//----------------------------------------------------------------------------
QString ctkVTKDataSetArrayComboBox::currentArrayName() const
{
  // Read from the current item, so that a selection made while the
  // combo box's signals are blocked is seen too.
  const int index = this->currentIndex();
  return index >= 0 ? this->itemText(index) : QString();
}

//----------------------------------------------------------------------------
int ctkVTKDataSetArrayComboBox::currentArrayLocation() const
{
  Q_D(const ctkVTKDataSetArrayComboBox);
  vtkAbstractArray* array = this->currentArray();
  if (!array || !d->DataSet)
  {
    return -1;
  }
  // Compares pointers as well as names, since point and cell data may each hold an array of the
  // same name. If both have "scalars" and the cell one is selected, the point lookup finds a
  // different pointer and the test falls through to the cell data.
  if (d->DataSet->GetPointData()->HasArray(array->GetName()) &&
      d->DataSet->GetPointData()->GetAbstractArray(array->GetName()) == array)
  {
    return vtkDataObject::FIELD_ASSOCIATION_POINTS;
  }
  if (d->DataSet->GetCellData()->GetAbstractArray(array->GetName()) == array)
  {
    return vtkDataObject::FIELD_ASSOCIATION_CELLS;
  }
  return -1;
}

//----------------------------------------------------------------------------
void ctkVTKDataSetArrayComboBox::setCurrentArray(const QString& name)
{
  // findText() matches the exact, case-sensitive text and returns the first hit, so a name listed
  // for both points and cells selects the point array. The pointer overload can select either.
  this->setCurrentIndex(name.isEmpty() ? -1 : this->findText(name));
}

//----------------------------------------------------------------------------
void ctkVTKDataSetArrayComboBox::setCurrentArray(vtkAbstractArray* array)
{
  Q_D(ctkVTKDataSetArrayComboBox);
  // indexOf() gives -1 for an array that is not listed, which clears the selection.
  this->setCurrentIndex(array ? d->Arrays.indexOf(array) : -1);
}

//----------------------------------------------------------------------------
void ctkVTKDataSetArrayComboBox::onCurrentIndexChanged(int index)
{
  Q_D(ctkVTKDataSetArrayComboBox);
  if (d->Updating)
  {
    return;
  }
  const QString name = index >= 0 ? this->itemText(index) : QString();
  if (name == d->CurrentName)
  {
    return;
  }
  // Stored before the signals go out, so that a slot that changes the selection again is compared
  // with the new name.
  d->CurrentName = name;
  emit this->currentArrayChanged(name);
  emit this->currentArrayChanged(this->currentArray());
}
