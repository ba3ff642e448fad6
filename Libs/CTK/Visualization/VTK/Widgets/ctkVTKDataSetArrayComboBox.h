#ifndef ctkVTKDataSetArrayComboBox_h
#define ctkVTKDataSetArrayComboBox_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QComboBox>
#include <QScopedPointer>

class ctkVTKDataSetArrayComboBoxPrivate;
class vtkAbstractArray;
class vtkDataSet;

/// Lists the named arrays of a VTK data set (point data first, then cell
/// data, as chosen by attributeTypes) and follows the data set when its
/// arrays change. The current array is kept by name across updates.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKDataSetArrayComboBox : public QComboBox
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(AttributeTypes attributeTypes READ attributeTypes WRITE setAttributeTypes)
  Q_PROPERTY(QString currentArrayName READ currentArrayName WRITE setCurrentArray NOTIFY currentArrayChanged)

public:
  enum AttributeType
  {
    NoAttribute = 0x0,
    PointsAttribute = 0x1,
    CellsAttribute = 0x2,
    AllAttributes = PointsAttribute | CellsAttribute
  };
  Q_DECLARE_FLAGS(AttributeTypes, AttributeType)
  Q_FLAG(AttributeTypes)

  typedef QComboBox Superclass;
  explicit ctkVTKDataSetArrayComboBox(QWidget* parent = nullptr);
  ~ctkVTKDataSetArrayComboBox() override;

  vtkDataSet* dataSet() const;
  AttributeTypes attributeTypes() const;
  void setAttributeTypes(const AttributeTypes& types);

  /// The current array (null when none).
  vtkAbstractArray* currentArray() const;
  QString currentArrayName() const;
  /// Where the current array lives: point data 0, cell data 1 (the
  /// vtkAssignAttribute locations); -1 without a current array.
  int currentArrayLocation() const;

public Q_SLOTS:
  void setDataSet(vtkDataSet* dataSet);
  /// Selects the array of that name; an unknown name clears the selection.
  void setCurrentArray(const QString& name);
  void setCurrentArray(vtkAbstractArray* array);

Q_SIGNALS:
  void currentArrayChanged(const QString& name);
  void currentArrayChanged(vtkAbstractArray* array);

protected Q_SLOTS:
  void updateFromDataSet();
  void onCurrentIndexChanged(int index);

protected:
  QScopedPointer<ctkVTKDataSetArrayComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKDataSetArrayComboBox);
  Q_DISABLE_COPY(ctkVTKDataSetArrayComboBox);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkVTKDataSetArrayComboBox::AttributeTypes)

#endif
