#ifndef ctkMatrixWidget_h
#define ctkMatrixWidget_h

#include "ctkWidgetsExport.h"

#include <QVector>
#include <QWidget>
#include <QScopedPointer>

class QTableWidget;
class ctkMatrixWidgetPrivate;

/// \brief A grid of numbers (a 4x4 identity by default), editable cell by
/// cell within [minimum, maximum] with the given decimals.
class CTKWIDGETS_EXPORT ctkMatrixWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
  Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
  Q_PROPERTY(bool editable READ isEditable WRITE setEditable)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(QVector<double> values READ values WRITE setValues)

public:
  explicit ctkMatrixWidget(QWidget* parent = nullptr);
  ctkMatrixWidget(int rows, int columns, QWidget* parent = nullptr);
  ~ctkMatrixWidget() override;

  int columnCount() const;
  virtual void setColumnCount(int columnCount);
  int rowCount() const;
  virtual void setRowCount(int rowCount);
  bool isEditable() const;
  void setEditable(bool newEditable);
  double minimum() const;
  void setMinimum(double value);
  double maximum() const;
  void setMaximum(double value);
  void setRange(double min, double max);
  double singleStep() const;
  void setSingleStep(double step);
  int decimals() const;
  void setDecimals(int decimals);

  double value(int i, int j) const;
  void setValue(int i, int j, double value);
  /// Row by row; a vector of another size than rows x columns is refused.
  QVector<double> values() const;
  void setValues(const QVector<double>& vector);
  /// Whether the user may edit one cell (all editable cells by default).
  void setCellEditable(int i, int j, bool editable);
  bool isCellEditable(int i, int j) const;

  QTableWidget* tableWidget() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

public Q_SLOTS:
  void identity();

Q_SIGNALS:
  void matrixChanged();
  void decimalsChanged(int);

protected:
  void resizeEvent(QResizeEvent* event) override;

  QScopedPointer<ctkMatrixWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkMatrixWidget)
  Q_DISABLE_COPY(ctkMatrixWidget)
};

#endif
