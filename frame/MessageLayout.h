#pragma once
// Where the message box puts its picture, text and buttons, and how big it becomes, given the size
// the text takes. Window width and height are outer sizes (frame included); the other positions
// are inside the window.

struct TMsgLayoutInput {
    int imageWidth = 58;
    int labelTop = 16;
    int labelWidth = 0;
    int labelHeight = 0;
    int okWidth = 65;
    int okHeight = 40;
    int cancelWidth = 121;
    bool cancelVisible = false;
};

struct TMsgLayout {
    int imageLeft = 0;
    int imageTop = 0;
    int labelLeft = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int buttonTop = 0; // both buttons
    int okLeft = 0;
    int cancelLeft = 0;
};

TMsgLayout MsgBoxLayout(const TMsgLayoutInput &in);
