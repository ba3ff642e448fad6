#ifndef qKSDLScalarsDisplayWidget_h
#define qKSDLScalarsDisplayWidget_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

#include <vtkKSDLDisplayNode.h>

class vtkKSDLColorNode;
class vtkKSDLNode;
class qKSDLScalarsDisplayWidgetPrivate;

/// \brief Editor of how display nodes color their data by a scalar array:
/// scalar coloring, the active array, the color table, the scalar range
/// mode, the displayed range and, for model display nodes, a threshold.
///
/// Several display nodes can be edited at once: every edit goes to each,
/// the controls show the first. Showing a node never writes to it.
class QKSDLWIDGETS_EXPORT qKSDLScalarsDisplayWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(vtkKSDLDisplayNode::ScalarRangeFlagType scalarRangeMode READ scalarRangeMode WRITE setScalarRangeMode)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLScalarsDisplayWidget(QWidget* parent = nullptr);
  ~qKSDLScalarsDisplayWidget() override;

  /// The first edited node (null when none).
  vtkKSDLDisplayNode* ksdlDisplayNode() const;
  /// The edited nodes that still exist.
  QList<vtkKSDLDisplayNode*> ksdlDisplayNodes() const;

  /// Sets the mode on every node that has another; emits
  /// scalarRangeModeValueChanged once when any node changed.
  void setScalarRangeMode(vtkKSDLDisplayNode::ScalarRangeFlagType mode);
  vtkKSDLDisplayNode::ScalarRangeFlagType scalarRangeMode() const;

  bool scalarsVisibility() const;
  QString activeScalarName() const;
  vtkKSDLColorNode* scalarsColorNode() const;
  double minimumValue() const;
  double maximumValue() const;

public Q_SLOTS:
  void setKSDLDisplayNode(vtkKSDLDisplayNode* node);
  /// A node that is not a display node gives no node to edit.
  void setKSDLDisplayNode(vtkKSDLNode* node);
  /// Edits these nodes (null entries are left out).
  void setKSDLDisplayNodes(QList<vtkKSDLDisplayNode*> nodes);

  void setScalarsVisibility(bool visible);
  void setActiveScalarName(const QString& name);
  void setScalarsColorNode(vtkKSDLNode* colorNode);
  void setScalarsColorNode(vtkKSDLColorNode* colorNode);
  void setScalarsDisplayRange(double min, double max);
  void setTresholdEnabled(bool enabled);
  void setThresholdRange(double min, double max);
  void setScalarRangeMode(int scalarRangeMode);
  void setMinimumValue(double min);
  void setMaximumValue(double max);

Q_SIGNALS:
  void scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType mode);
  /// Sent at the end of every refresh.
  void displayNodeChanged();

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void onCurrentArrayActivated();

protected:
  QScopedPointer<qKSDLScalarsDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLScalarsDisplayWidget);
  Q_DISABLE_COPY(qKSDLScalarsDisplayWidget);
};

Q_DECLARE_METATYPE(vtkKSDLDisplayNode::ScalarRangeFlagType)

#endif
