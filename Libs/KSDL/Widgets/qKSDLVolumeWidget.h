#ifndef qKSDLVolumeWidget_h
#define qKSDLVolumeWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QWidget>

class vtkKSDLNode;
class vtkKSDLScalarVolumeDisplayNode;
class vtkKSDLScalarVolumeNode;
class qKSDLVolumeWidgetPrivate;

/// \brief Base of the volume display editors: binds a scalar volume node and
/// its scalar volume display node, and owns the popup that sets the range
/// the editor works in (two spin boxes, "Min: " and "Max: ").
///
/// The editor is enabled only with both a volume and a scalar display node.
/// The decimals and steps of the editor follow the order of magnitude of its
/// range.
class QKSDLWIDGETS_EXPORT qKSDLVolumeWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLVolumeWidget(QWidget* parent = nullptr);
  ~qKSDLVolumeWidget() override;

  Q_INVOKABLE vtkKSDLScalarVolumeNode* ksdlVolumeNode() const;
  vtkKSDLScalarVolumeDisplayNode* ksdlDisplayNode() const;

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode);
  /// A node that is not a scalar volume counts as none.
  void setKSDLVolumeNode(vtkKSDLNode* node);

protected Q_SLOTS:
  virtual void updateWidgetFromKSDLVolumeNode();
  virtual void updateWidgetFromKSDLDisplayNode();

protected:
  qKSDLVolumeWidget(qKSDLVolumeWidgetPrivate* pimpl, QWidget* parent);
  QScopedPointer<qKSDLVolumeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLVolumeWidget);
  Q_DISABLE_COPY(qKSDLVolumeWidget);
};

#endif
