#ifndef qKSDLExpandingWebView_h
#define qKSDLExpandingWebView_h

#include "qKSDLWebEngineWidgetsExport.h"

#include <QWebEngineView>

class vtkKSDLScene;
class qKSDLExpandingWebViewPrivate;

/// Frame of the page the view writes: the texts are read each time the page
/// is written; a null text counts as empty.
extern QKSDLWEBENGINEWIDGETS_EXPORT const char* htmlPreamble;
extern QKSDLWEBENGINEWIDGETS_EXPORT const char* htmlPostscript;

/// \brief Web view that takes all the room its layout gives it and writes
/// an HTML page of the scene whenever the scene ends a batch of processing.
///
/// The page is the frame htmlPreamble + htmlPostscript (by default an HTML
/// document titled "Scene" with an empty body). Setting a scene does not
/// write the page; a disabled view keeps its page.
class QKSDLWEBENGINEWIDGETS_EXPORT qKSDLExpandingWebView : public QWebEngineView
{
  Q_OBJECT

public:
  typedef QWebEngineView Superclass;
  explicit qKSDLExpandingWebView(QWidget* parent = nullptr);
  ~qKSDLExpandingWebView() override;

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  /// No preferred size (-1, -1): the view takes what the layout gives.
  QSize sizeHint() const override;

public Q_SLOTS:
  /// Follows the end of the batches of \a scene; nothing when it is the
  /// scene already held.
  void setKSDLScene(vtkKSDLScene* newScene);
  /// Writes the page, only with a scene and while the view is enabled.
  virtual void updateWidgetFromKSDL();

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);

protected:
  QScopedPointer<qKSDLExpandingWebViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLExpandingWebView);
  Q_DISABLE_COPY(qKSDLExpandingWebView);
};

#endif
