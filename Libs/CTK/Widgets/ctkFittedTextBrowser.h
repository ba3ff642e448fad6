#ifndef ctkFittedTextBrowser_h
#define ctkFittedTextBrowser_h

#include "ctkWidgetsExport.h"

#include <QTextBrowser>
#include <QScopedPointer>

class ctkFittedTextBrowserPrivate;

/// \brief A text browser as tall as its text for the width it has.
///
/// With collapsible on, setCollapsibleText() shows the text up to its first
/// line break followed by a showDetailsText link; the link expands the whole
/// text, followed by a hideDetailsText link.
class CTKWIDGETS_EXPORT ctkFittedTextBrowser : public QTextBrowser
{
  Q_OBJECT
  Q_PROPERTY(QString collapsibleText READ collapsibleText WRITE setCollapsibleText)
  Q_PROPERTY(bool collapsible READ collapsible WRITE setCollapsible)
  Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed)
  Q_PROPERTY(QString showDetailsText READ showDetailsText WRITE setShowDetailsText)
  Q_PROPERTY(QString hideDetailsText READ hideDetailsText WRITE setHideDetailsText)

public:
  explicit ctkFittedTextBrowser(QWidget* parent = nullptr);
  ~ctkFittedTextBrowser() override;

  void setCollapsibleText(const QString& text);
  QString collapsibleText() const;
  void setCollapsible(bool collapsible);
  bool collapsible() const;
  void setCollapsed(bool collapsed);
  bool collapsed() const;
  void setShowDetailsText(const QString& text);
  QString showDetailsText() const;
  void setHideDetailsText(const QString& text);
  QString hideDetailsText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

public Q_SLOTS:
  /// Follows a link; the details link toggles the collapsed state.
  void setSource(const QUrl& name) override;

protected Q_SLOTS:
  void heightForWidthMayHaveChanged();

protected:
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  QScopedPointer<ctkFittedTextBrowserPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkFittedTextBrowser)
  Q_DISABLE_COPY(ctkFittedTextBrowser)
};

#endif
