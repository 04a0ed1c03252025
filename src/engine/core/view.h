#pragma once

namespace engine {

// The camera: which part of the room is seen (x, y, w, h, in room pixels) and the port
// it is drawn into (in window pixels). The screen-space (GUI) layer has its own size,
// normally the view's, scaled to the port.
struct View {
    double x = 0, y = 0, w = 1280, h = 720;
    double angle = 0;
    int portW = 1280, portH = 720;
    double guiW = 1280, guiH = 720;

    double scaleX() const { return w > 0 ? portW / w : 1.0; }
    double scaleY() const { return h > 0 ? portH / h : 1.0; }
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }

    // Room to port pixels and back.
    double toScreenX(double rx) const { return (rx - x) * scaleX(); }
    double toScreenY(double ry) const { return (ry - y) * scaleY(); }
    double toRoomX(double sx) const { return x + sx / scaleX(); }
    double toRoomY(double sy) const { return y + sy / scaleY(); }
    // GUI layer to port pixels and back.
    double guiScaleX() const { return guiW > 0 ? portW / guiW : 1.0; }
    double guiScaleY() const { return guiH > 0 ? portH / guiH : 1.0; }
};

}  // namespace engine
