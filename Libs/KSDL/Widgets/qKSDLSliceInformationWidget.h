/*
 * Public side of a slice node form: its slots take values from the form's controls or from other
 * code and pass them to the current node, while the controls and the node pointer stay in a
 * private object.
 */
#ifndef qKSDLSliceInformationWidget_h
#define qKSDLSliceInformationWidget_h

#include "qKSDLWidget.h"

class qKSDLSliceInformationWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSliceNode;

/// \brief Form showing and editing the properties of one slice node.
class QKSDLWIDGETS_EXPORT qKSDLSliceInformationWidget : public qKSDLWidget
{
  Q_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSliceInformationWidget(QWidget* parent = nullptr);
  // Defined in the .cxx, where the private class is complete, as QScopedPointer requires for
  // deleting it.
  ~qKSDLSliceInformationWidget() override;

  vtkKSDLSliceNode* ksdlSliceNode() const;

public Q_SLOTS:
  /// Accepts slice nodes only; anything else leaves the current node.
  void setKSDLSliceNode(vtkKSDLNode* node);
  // Null is accepted here and disables the form.
  void setKSDLSliceNode(vtkKSDLSliceNode* node);
  void setSliceOrientation(const QString& orientation);
  void setSliceVisible(bool visible);
  void setWidgetVisible(bool visible);
  void setViewGroup(int group);
  void setLightboxLayoutRows(int rows);
  void setLightboxLayoutColumns(int columns);
  void setSliceSpacingMode(int mode);
  void setPrescribedSliceSpacing(double spacing);

protected:
  QScopedPointer<qKSDLSliceInformationWidgetPrivate> info_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(info_d_ptr, qKSDLSliceInformationWidget);
  Q_DISABLE_COPY(qKSDLSliceInformationWidget);
};

#endif
