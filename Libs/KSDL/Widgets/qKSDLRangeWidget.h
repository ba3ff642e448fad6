#ifndef qKSDLRangeWidget_h
#define qKSDLRangeWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkRangeWidget.h>

#include <QPalette>

class vtkKSDLScene;
class qKSDLRangeWidgetPrivate;

/// \brief Range widget with a handle palette each, a menu that edits the
/// limits of the range and switches symmetric handle moves, and limit spin
/// boxes that follow the scene's unit of a quantity.
///
/// The tool button behind the controls opens the menu: two unit-aware spin
/// boxes ("Min: ", "Max: ") set the range, "Symmetric handles" mirrors the
/// symmetric-moves setting. The quantity and the scene are those of the
/// limit spin boxes; the value spin boxes and the slider do not follow the
/// unit.
class QKSDLWIDGETS_EXPORT qKSDLRangeWidget : public ctkRangeWidget
{
  Q_OBJECT
  Q_PROPERTY(QPalette minimumHandlePalette READ minimumHandlePalette WRITE setMinimumHandlePalette)
  Q_PROPERTY(QPalette maximumHandlePalette READ maximumHandlePalette WRITE setMaximumHandlePalette)
  Q_PROPERTY(QString quantity READ quantity WRITE setQuantity)
  Q_PROPERTY(vtkKSDLScene* ksdlScene READ ksdlScene WRITE setKSDLScene)

public:
  typedef ctkRangeWidget Superclass;
  explicit qKSDLRangeWidget(QWidget* parent = nullptr);
  ~qKSDLRangeWidget() override;

  QPalette minimumHandlePalette() const;
  QPalette maximumHandlePalette() const;
  QString quantity() const;
  /// The scene of the limit spin boxes (null when none).
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  void setMinimumHandlePalette(const QPalette& palette);
  void setMaximumHandlePalette(const QPalette& palette);
  /// Gives the quantity to both limit spin boxes; nothing when unchanged.
  void setQuantity(const QString& quantity);
  /// Gives the scene to both limit spin boxes; a null scene disables the
  /// widget, and a later scene does not enable it again.
  virtual void setKSDLScene(vtkKSDLScene* scene);
  /// Also checks "Symmetric handles" (without it calling back).
  void setSymmetricMoves(bool symmetry) override;

protected Q_SLOTS:
  void updateSpinBoxRange(double min, double max);
  void updateRange();
  void updateSymmetricMoves(bool symmetric);

protected:
  QScopedPointer<qKSDLRangeWidgetPrivate> range_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(range_d_ptr, qKSDLRangeWidget);
  Q_DISABLE_COPY(qKSDLRangeWidget);
};

#endif
