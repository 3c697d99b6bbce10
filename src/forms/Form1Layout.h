#pragma once

class QWidget;
class GroupBar;
class GroupBarGroup;
class LinkLabel;
class BitButton;

// The main window's controls, their places, fonts and colours; no behaviour.
class Form1Layout
{
public:
    GroupBar *RzGroupBar1 = nullptr;
    GroupBarGroup *RzGroup1 = nullptr;
    LinkLabel *RzURLLabel1 = nullptr;
    BitButton *RzBitBtn1 = nullptr;

    void setupUi(QWidget *Form1);
};
