#ifndef qKSDLScalarInvariantComboBox_h
#define qKSDLScalarInvariantComboBox_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

#include <ctkVTKObject.h>

class QComboBox;
class vtkKSDLDiffusionTensorDisplayPropertiesNode;
class vtkKSDLNode;
class qKSDLScalarInvariantComboBoxPrivate;

/// \brief Drop-down list of the scalar invariants of a diffusion tensor;
/// edits the invariant of a display properties node when one is given.
class QKSDLWIDGETS_EXPORT qKSDLScalarInvariantComboBox : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(int scalarInvariant READ scalarInvariant WRITE setScalarInvariant)
public:
  typedef QWidget Superclass;
  explicit qKSDLScalarInvariantComboBox(QWidget* parent = nullptr);
  ~qKSDLScalarInvariantComboBox() override;

  vtkKSDLDiffusionTensorDisplayPropertiesNode* displayPropertiesNode() const;
  int scalarInvariant() const;
  /// The inner list (for callers and tests).
  QComboBox* comboBox() const;

public Q_SLOTS:
  void setDisplayPropertiesNode(vtkKSDLDiffusionTensorDisplayPropertiesNode* node);
  void setDisplayPropertiesNode(vtkKSDLNode* node);
  void setScalarInvariant(int value);

Q_SIGNALS:
  void scalarInvariantChanged(int scalarInvariant);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void onCurrentScalarInvariantChanged(int index);

protected:
  QScopedPointer<qKSDLScalarInvariantComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLScalarInvariantComboBox);
  Q_DISABLE_COPY(qKSDLScalarInvariantComboBox);
};

#endif
