#ifndef ctkCollapsibleGroupBox_h
#define ctkCollapsibleGroupBox_h

#include "ctkWidgetsExport.h"

#include <QGroupBox>
#include <QScopedPointer>

class ctkCollapsibleGroupBoxPrivate;

/// \brief A group box whose title check box is an arrow that collapses or
/// expands its contents.
///
/// Checked means expanded. Unlike a plain checkable group box, collapsing
/// hides the children (it does not disable them); the collapsed box keeps
/// collapsedHeight pixels under its title.
class CTKWIDGETS_EXPORT ctkCollapsibleGroupBox : public QGroupBox
{
  Q_OBJECT
  Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed)
  Q_PROPERTY(int collapsedHeight READ collapsedHeight WRITE setCollapsedHeight)

public:
  explicit ctkCollapsibleGroupBox(QWidget* parent = nullptr);
  explicit ctkCollapsibleGroupBox(const QString& title, QWidget* parent = nullptr);
  ~ctkCollapsibleGroupBox() override;

  void setCollapsed(bool collapsed);
  bool collapsed() const;
  void setCollapsedHeight(int heightInPixels);
  int collapsedHeight() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected Q_SLOTS:
  virtual void expand(bool expand);

protected:
  void childEvent(QChildEvent*) override;
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  int titleHeight() const;

  QScopedPointer<ctkCollapsibleGroupBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCollapsibleGroupBox)
  Q_DISABLE_COPY(ctkCollapsibleGroupBox)
};

#endif
