#pragma once

class MainScrollArea;
class QMainWindow;

/// The main window's size: as wide as its layout is designed for one or two motors, or narrower where
/// the arrangement needs the width, as tall as its content or as the arrangement allows, the content
/// scrolling in it then.
class MainWindowSize {
public:
    MainWindowSize(QMainWindow& window, MainScrollArea& scrollArea, int widthTwips);

    void setWidthTwips(int twips);
    int widthTwips() const { return m_widthTwips; }
    /// The width its layout is designed with.
    int designedWidth() const;
    /// The designed width, or the narrower one the arrangement gave it.
    int shownWidth() const;
    /// The least width, without its frame, at which the content still shows whole across.
    int narrowestWidth();
    /// As wide as designed, or as the arrangement allows where that is narrower.
    void fitWidth(int width);
    /// The window's height, without its frame, that shows the whole content.
    int wholeHeight();
    /// As tall as the content where the height the arrangement gives allows it; otherwise that tall,
    /// the content scrolling in it.
    void fitHeight(int height);
    /// The content grew or shrank.
    void contentChanged();

private:
    QMainWindow& m_window;
    MainScrollArea& m_scrollArea;
    int m_widthTwips;
    int m_fittedHeight = 0; ///< the height the arrangement gives the window; none until placed
    int m_fittedWidth = 0;  ///< the narrower width the arrangement gives it; 0: as designed
    bool m_fitting = false;
};
