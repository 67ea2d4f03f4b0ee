# @file Draws every picture of both screens into screens/pictures/<identifier>.png.
#
# Run with Debian's /usr/bin/python3; it needs python3-pil, python3-numpy and the font packages
# fonts-comic-neue (menu words), fonts-kaushanscript (the OK mark, the logos) and
# fonts-liberation (title, battery labels). scripts/make-pictures installs them and runs this.
# The output is deterministic: running it twice gives the same bytes, so a regenerated picture
# only shows up in git when its drawing changed.

import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "pictures"))

FONT_FILES = {
    "menu": "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "script": "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf",
    "bold": "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "bolditalic": "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
    "narrow": "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf",
}

# Supersampling factor for the small painted pictures: drawn large, averaged down.
SS = 8

# --- Menu layout (pixels inside the 800 × 600 picture area) --------------------------------
MENU_WORD_X = 610            # every entry's word starts here (its control's left + 52)
MENU_WORD_SIZE = 35          # px; the same font and size on the background and the highlights
MENU_HIGHLIGHT_LEFT = 558    # img(0..3) left edge
MENU_HIGHLIGHT_WIDTH = 242
# (word, baseline y, highlight top, highlight height); the highlights sit at their controls'
# pixel positions, the baselines put the ink at the rows the screen's hot areas were laid out for.
MENU_ENTRIES = [
    ("Nová hra", 191, 153, 46, "picEntryNewGame"),
    ("Nastavení", 232, 199, 42, "picEntrySettings"),
    ("Nápověda", 276, 241, 46, "picEntryHelp"),
    ("Konec", 320, 287, 42, "picEntryEnd"),
]
BADGE_X0, BADGE_X1 = 16, 36  # the red disc before each highlighted word

PANEL_HEIGHT = 397                   # picPagePanel covers the upper rows of the area
PANEL_RECT = (36, 32, 762, 374)      # the lavender sheet, inclusive
OK_BOX = (672, 324, 746, 361)        # the pale OK mark, inclusive
OK_CONTROL = (660, 312, 99, 59)      # imgOK: left, top, width, height

# --- Field layout --------------------------------------------------------------------------
FIELD_W, FIELD_H = 800, 600
STATUS_TOP = 531                     # first row of the two status panels
LEFT_PANEL_TOP_RIGHT = 176           # inner edge of the left panel on its top row
RIGHT_PANEL_TOP_LEFT = 616           # inner edge of the right panel on its top row
PANEL_LAVENDER = (164, 164, 211)     # the frame around the field continues this colour
END_CROSS = (775, 575, 790, 591)     # the end button's red cross, inclusive


def font(kind, size):
    return ImageFont.truetype(FONT_FILES[kind], size)


def check_fonts():
    missing = [path for path in FONT_FILES.values() if not os.path.exists(path)]
    if missing:
        sys.exit("missing fonts (see the header of this script): " + ", ".join(missing))
    # The menu words need á, í and ě; a face without them would silently draw boxes.
    menu = font("menu", 40)
    notdef = np.array(menu.getmask("\uffff"))
    for ch in "áíě":
        glyph = np.array(menu.getmask(ch))
        if glyph.shape == notdef.shape and (glyph == notdef).all():
            sys.exit("the menu font has no glyph for " + ch)


# --- Small helpers -------------------------------------------------------------------------

def clamp8(a):
    return np.clip(np.rint(a), 0, 255).astype(np.uint8)


def over(dst, colour, alpha):
    """Blends colour (RGB triple or H×W×3 array) into dst through alpha (H×W, 0..1)."""
    a = alpha[..., None]
    return dst * (1.0 - a) + np.asarray(colour, dtype=float) * a


def text_mask(text, font_obj, w, h, x, baseline):
    """Coverage 0..1 of text with its baseline's left end at (x, baseline) on a w × h sheet."""
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).text((x, baseline), text, font=font_obj, fill=255, anchor="ls")
    return np.asarray(im, dtype=float) / 255.0


def ink_box(mask):
    ys, xs = np.nonzero(mask > 0)
    return xs.min(), ys.min(), xs.max(), ys.max()


def fitted_text_mask(text, font_kind, w, h, box, embolden=0):
    """Text stretched so that its ink exactly fills box (x0, y0, x1, y1 inclusive); embolden
    thickens the strokes first, for faces that come in one weight only."""
    big = font(font_kind, 400)
    l, t, r, b = big.getbbox(text, anchor="ls")
    pad = 40
    im = Image.new("L", (r - l + 2 * pad, b - t + 2 * pad), 0)
    ImageDraw.Draw(im).text((pad - l, pad - t), text, font=big, fill=255, anchor="ls")
    if embolden:
        im = im.filter(ImageFilter.MaxFilter(2 * embolden + 1))
    im = im.crop(im.getbbox())
    x0, y0, x1, y1 = box
    im = im.resize((x1 - x0 + 1, y1 - y0 + 1), Image.LANCZOS)
    sheet = Image.new("L", (w, h), 0)
    sheet.paste(im, (x0, y0))
    return np.asarray(sheet, dtype=float) / 255.0


def blur(alpha, radius):
    im = Image.fromarray(clamp8(alpha * 255))
    return np.asarray(im.filter(ImageFilter.GaussianBlur(radius)), dtype=float) / 255.0


def shift(alpha, dx, dy):
    out = np.zeros_like(alpha)
    h, w = alpha.shape
    out[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = \
        alpha[max(-dy, 0):h - max(dy, 0), max(-dx, 0):w - max(dx, 0)]
    return out


def value_noise(w, h, cell, seed):
    """Smooth noise in 0..1: random values on a coarse grid, bicubically enlarged."""
    rng = np.random.default_rng(seed)
    grid = rng.random((h // cell + 3, w // cell + 3))
    im = Image.fromarray(clamp8(grid * 255)).resize(
        ((w // cell + 3) * cell, (h // cell + 3) * cell), Image.BICUBIC)
    return np.asarray(im, dtype=float)[cell:cell + h, cell:cell + w] / 255.0


def ramp(t, stops):
    """Maps t (0..1 array) through colour stops [(position, (r, g, b)), ...]."""
    t = np.clip(t, 0.0, 1.0)
    pos = np.array([p for p, _ in stops])
    out = np.empty(t.shape + (3,))
    for c in range(3):
        out[..., c] = np.interp(t, pos, [col[c] for _, col in stops])
    return out


def downsample(a, factor=SS):
    """Box filter: a pixel of the result is the mean of factor × factor samples, so pixels
    that no shape touches stay exactly black."""
    h, w = a.shape[0] // factor, a.shape[1] // factor
    if a.ndim == 2:
        return a.reshape(h, factor, w, factor).mean(axis=(1, 3))
    return a.reshape(h, factor, w, factor, a.shape[2]).mean(axis=(1, 3))


def save(name, rgb):
    os.makedirs(OUT_DIR, exist_ok=True)
    mode = "RGBA" if rgb.shape[2] == 4 else "RGB"
    Image.fromarray(clamp8(rgb), mode).save(os.path.join(OUT_DIR, name + ".png"), optimize=True)


# --- Glossy discs: head, segment, zone -----------------------------------------------------

def glossy_disc(size, base, dark, sign, with_coverage=False):
    """A lit sphere filling the square with a white plus or minus, on black (and, if asked,
    the disc's coverage for laying it over something other than black)."""
    n = size * SS
    c = (n - 1) / 2.0
    yy, xx = np.mgrid[0:n, 0:n].astype(float)
    dx, dy = (xx - c) / (n / 2.0), (yy - c) / (n / 2.0)
    r2 = dx * dx + dy * dy
    inside = (r2 <= 1.0).astype(float)
    nz = np.sqrt(np.clip(1.0 - r2, 0.0, 1.0))
    light = np.array([-0.45, -0.55, 0.70])
    light /= np.linalg.norm(light)
    diffuse = np.clip(dx * light[0] + dy * light[1] + nz * light[2], 0.0, 1.0)
    body = ramp(diffuse, [(0.0, dark), (0.55, base), (1.0, tuple(min(255, v + 40) for v in base))])
    # A soft window reflection near the upper left, and a faint rim of bounced light below.
    gloss = np.exp(-(((dx + 0.36) ** 2) / 0.045 + ((dy + 0.42) ** 2) / 0.025))
    rim = np.clip((dy - 0.55) * 2.2, 0, 1) * np.clip(r2 - 0.55, 0, 1) * 1.6
    col = body + gloss[..., None] * 200 + rim[..., None] * np.array(base) * 0.35
    # The sign: a white bar (and a second one for the plus) with rounded ends.
    arm, half = 0.56, 0.13 if size > 30 else 0.15
    bar_h = (np.abs(dx) <= arm) & (np.abs(dy) <= half)
    bar_v = (np.abs(dy) <= arm) & (np.abs(dx) <= half)
    sign_mask = (bar_h | bar_v) if sign == "+" else bar_h
    sign_mask = sign_mask.astype(float)
    shadow = shift(sign_mask, SS // 2 + 1, SS // 2 + 1) * (1 - sign_mask)
    col = over(col, (0, 0, 0), shadow * 0.35)
    col = over(col, (255, 255, 255), sign_mask)
    rgb = downsample(col * inside[..., None])
    return (rgb, downsample(inside)) if with_coverage else rgb


def make_head():
    return glossy_disc(41, (214, 28, 24), (70, 0, 0), "+")


def make_segment():
    return glossy_disc(20, (214, 28, 24), (70, 0, 0), "+")


def make_zone():
    return glossy_disc(41, (30, 178, 52), (0, 56, 8), "-")


def make_burst():
    """A thin grey ring, lit from the upper left, on the near-black that OR leaves visible."""
    n = 41 * SS
    c = (n - 1) / 2.0
    yy, xx = np.mgrid[0:n, 0:n].astype(float)
    r = np.hypot(xx - c, yy - c) / SS
    ring = np.clip(1.0 - np.abs(r - 18.6) / 1.1, 0.0, 1.0)
    # Brightest towards the upper left (angle of (-1, -1)), fading round to the lower right.
    facing = ((c - xx) + (c - yy)) / (np.hypot(xx - c, yy - c) + 1e-6) / math.sqrt(2)
    level = 30 + 88 * ((facing + 1) / 2) ** 1.6
    glow = np.clip(1.0 - np.abs(r - 17.0) / 3.5, 0, 1) ** 2 * 0.18
    grey = downsample(ring * level + glow * level)
    out = np.minimum(9 + grey, 127.0)
    return np.repeat(out[..., None], 3, axis=2)


# --- The window icon -----------------------------------------------------------------------

# The lightning bolt inside the sign, in the icon's 32-pixel units.
ICON_BOLT = [(15.4, 9.0), (18.4, 9.0), (16.4, 15.0), (20.0, 15.0), (13.6, 25.2), (15.0, 18.6),
             (11.6, 18.6)]


def warning_sign(size, edge_colour, edge_width):
    """The sign as size × size RGBA: a blue triangle, point up, with the bolt, inside an edge
    edge_width units wide (the sign's units are 1/32 of its size). Transparent outside."""
    k = SS
    n = size * k
    u = n / 32.0
    e = edge_width
    outer = [(16, 1.5), (31, 28.5), (1, 28.5)]
    # The blue triangle, set in from the outer one by the edge (the sides slope at 61°).
    inner = [(16, 1.5 + 2.1 * e), (31 - 1.75 * e, 28.5 - e), (1 + 1.75 * e, 28.5 - e)]
    masks = []
    for poly in (outer, inner, ICON_BOLT):
        im = Image.new("L", (n, n), 0)
        ImageDraw.Draw(im).polygon([(x * u, y * u) for x, y in poly], fill=255)
        masks.append(np.asarray(im, dtype=float) / 255.0)
    yy = np.mgrid[0:n, 0:n][0].astype(float) / n
    col = over(np.zeros((n, n, 3)), edge_colour, masks[0])
    col = over(col, ramp(yy, [(0.0, (90, 150, 255)), (1.0, (16, 52, 190))]), masks[1])
    col = over(col, (255, 255, 255), masks[2])
    alpha = downsample(masks[0], k)
    # Colour un-premultiplied where the sign covers the pixel; transparent pixels carry black.
    rgb = np.where(alpha[..., None] > 0, downsample(col, k) / np.maximum(alpha[..., None], 1e-6),
                   0)
    return np.dstack([rgb, alpha * 255])


def make_icon():
    return warning_sign(32, (0, 0, 0), 1.7)


# --- Menu: the swirl, the background, the highlights, the page panel -------------------------

SWIRL_CENTRE = (372.0, 262.0)


def swirl(w=800, h=600):
    """A blue spiral, bright in the middle, fading to dark blue and to black at the edges."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    dx, dy = xx - SWIRL_CENTRE[0], (yy - SWIRL_CENTRE[1]) * 1.12
    r = np.hypot(dx, dy)
    theta = np.arctan2(dy, dx)
    arms = 0.5 + 0.5 * np.sin(3 * theta + 5.2 * np.log1p(r / 40.0))
    fine = 0.5 + 0.5 * np.sin(7 * theta + 9.5 * np.log1p(r / 30.0) + 1.3)
    noise = value_noise(w, h, 48, seed=7)
    falloff = np.exp(-(r / 330.0) ** 2)
    core = np.exp(-(r / 95.0) ** 2)
    t = falloff * (0.34 + 0.42 * arms ** 1.5 + 0.12 * fine + 0.12 * noise) + 0.45 * core
    # Darken towards the picture's edges so the area melts into the black window.
    ex = np.minimum(xx, w - 1 - xx) / 110.0
    ey = np.minimum(yy, h - 1 - yy) / 90.0
    t *= np.clip(np.minimum(ex, ey), 0, 1) ** 0.6 * 0.25 + 0.75
    return ramp(t, [(0.0, (0, 0, 4)), (0.14, (4, 10, 52)), (0.32, (12, 38, 128)),
                    (0.55, (32, 92, 214)), (0.78, (110, 170, 250)), (1.0, (215, 235, 255))])


def menu_word_masks():
    """Coverage masks of the four entry words on the 800 × 600 area; the background and the
    highlight pictures both take their word from here, so the two coincide pixel for pixel."""
    f = font("menu", MENU_WORD_SIZE)
    masks = []
    for word, baseline, *_ in MENU_ENTRIES:
        m = text_mask(word, f, 800, 600, MENU_WORD_X, baseline)
        x0 = ink_box(m)[0]
        if x0 != MENU_WORD_X:  # the face's side bearing: move the ink itself onto x 610
            m = text_mask(word, f, 800, 600, 2 * MENU_WORD_X - x0, baseline)
        masks.append(m)
    return masks


def word_shadow(mask):
    return np.clip(blur(shift(mask, 2, 2), 1.6) * 1.4, 0, 1) * (1 - mask)


def logo_panel(img):
    """The logo in the top-left corner: a framed plate with the warning-sign emblem."""
    x0, y0, x1, y1 = 12, 11, 257, 97
    h, w = img.shape[:2]
    plate = np.zeros((h, w))
    plate[y0:y1 + 1, x0:x1 + 1] = 1
    yy = np.mgrid[0:h, 0:w][0].astype(float)
    fill = ramp((yy - y0) / (y1 - y0), [(0.0, (18, 44, 140)), (1.0, (6, 14, 60))])
    img = over(img, fill, plate * 0.82)
    # White border, two pixels, with a thin dark line inside it.
    border = np.zeros((h, w))
    border[y0:y1 + 1, x0:x1 + 1] = 1
    border[y0 + 2:y1 - 1, x0 + 2:x1 - 1] = 0
    inner = np.zeros((h, w))
    inner[y0 + 2:y1 - 1, x0 + 2:x1 - 1] = 1
    inner[y0 + 3:y1 - 2, x0 + 3:x1 - 2] = 0
    img = over(img, (0, 0, 30), inner * 0.8)
    img = over(img, (245, 248, 255), border)
    # The emblem: the icon's sign, drawn large.
    icon = warning_sign(62, (255, 255, 255), 1.0)
    ex, ey = x0 + 14, y0 + 11
    a = icon[..., 3] / 255.0
    img[ey:ey + 62, ex:ex + 62] = over(img[ey:ey + 62, ex:ex + 62], icon[..., :3], a)
    name = text_mask("Voltaris", font("script", 46), w, h, x0 + 88, y0 + 58)
    img = over(img, (0, 0, 20), word_shadow(name) * 0.8)
    img = over(img, (255, 255, 255), name)
    tag = text_mask("arkáda pod napětím", font("bold", 13), w, h, x0 + 92, y0 + 77)
    img = over(img, (255, 214, 70), tag)
    return img


def title_block(img):
    """VOLTARIS in chrome capitals and ...nabitá hra in yellow, with a faint X behind."""
    h, w = img.shape[:2]
    # The faint lavender X, behind the end of the second line.
    cross = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(cross)
    d.line([(452, 446), (573, 584)], fill=255, width=22)
    d.line([(573, 446), (452, 584)], fill=255, width=22)
    cross_a = blur(np.asarray(cross, dtype=float) / 255.0, 1.2)
    img = over(img, (190, 180, 250), cross_a * 0.22)

    title = fitted_text_mask("VOLTARIS", "bold", w, h, (45, 420, 430, 478))
    img = over(img, (0, 0, 10), np.clip(blur(shift(title, 5, 6), 4) * 1.3, 0, 1) * 0.85)
    yy = np.mgrid[0:h, 0:w][0].astype(float)
    t = (yy - 420) / 58.0
    chrome = ramp(t, [(0.0, (255, 255, 255)), (0.42, (226, 232, 244)), (0.5, (150, 160, 182)),
                      (0.62, (205, 212, 228)), (1.0, (250, 252, 255))])
    img = over(img, chrome, title)
    edge = np.clip(title - shift(title, 1, 1), 0, 1)
    img = over(img, (255, 255, 255), edge * 0.6)

    tag = fitted_text_mask("...nabitá hra", "bolditalic", w, h, (240, 488, 497, 522))
    img = over(img, (0, 0, 10), np.clip(blur(shift(tag, 3, 3), 2.2) * 1.3, 0, 1) * 0.8)
    gold = ramp((yy - 488) / 34.0, [(0.0, (255, 248, 120)), (0.6, (255, 214, 30)),
                                    (1.0, (240, 170, 0))])
    return over(img, gold, tag)


def make_menu_background(base):
    img = logo_panel(base.copy())
    for mask in menu_word_masks():
        img = over(img, (0, 0, 16), word_shadow(mask) * 0.75)
        img = over(img, (255, 255, 255), mask)
    return title_block(img)


def make_highlight(index, words):
    """Entry highlight: a glowing bar with a red badge and the word in yellow."""
    word, _, top, height, _ = MENU_ENTRIES[index]
    w = MENU_HIGHLIGHT_WIDTH
    yy, xx = np.mgrid[0:height, 0:w].astype(float)
    mask = words[index][top:top + height, MENU_HIGHLIGHT_LEFT:MENU_HIGHLIGHT_LEFT + w]
    wx0, wy0, wx1, wy1 = ink_box(mask)
    mid = (wy0 + wy1) / 2.0
    # Glow: a tube of light along the word, brightest behind it, dimming to the right end.
    across = np.exp(-((yy - mid) / (height * 0.36)) ** 2)
    along = np.clip(1.15 - np.maximum(xx - (wx1 - 20), 0) / 150.0, 0.25, 1.0)
    along *= np.clip(0.55 + xx / 60.0, 0, 1)
    t = across * along
    # Red stays as low as the swirl's behind the words, so the word's anti-aliased rim blends
    # towards the same red in both pictures and the two outlines read the same.
    bar = ramp(t, [(0.0, (2, 6, 40)), (0.35, (4, 34, 130)), (0.7, (8, 90, 218)),
                   (1.0, (14, 146, 255))])
    edge = np.exp(-((yy - 0.5) / 1.5) ** 2) + np.exp(-((yy - height + 1.5) / 1.5) ** 2)
    bar = over(bar, (90, 150, 255), np.clip(edge, 0, 1) * 0.35 * along)
    # The badge, vertically on the word's middle.
    d = BADGE_X1 - BADGE_X0 + 1
    disc, cover = glossy_disc(d, (224, 34, 28), (80, 0, 0), "+", with_coverage=True)
    by = int(round(mid - d / 2.0))
    region = bar[by:by + d, BADGE_X0:BADGE_X0 + d]
    bar[by:by + d, BADGE_X0:BADGE_X0 + d] = region * (1 - cover[..., None]) + disc
    bar = over(bar, (0, 0, 16), word_shadow(mask) * 0.75)
    yellow = ramp((yy - wy0) / max(1, wy1 - wy0), [(0.0, (255, 250, 120)), (0.5, (255, 232, 20)),
                                                   (1.0, (255, 200, 0))])
    return over(bar, yellow, mask)


def make_page_panel(base):
    """The page sheet over the swirl with the pale OK; returns it, the sheet under the letters
    and the letters' coverage."""
    img = base[:PANEL_HEIGHT].copy()
    x0, y0, x1, y1 = PANEL_RECT
    h, w = img.shape[:2]
    sheet = np.zeros((h, w))
    sheet[y0:y1 + 1, x0:x1 + 1] = 1
    # A soft shadow under the sheet, then the sheet itself: the swirl shows faintly through.
    img = over(img, (0, 0, 10), np.clip(blur(shift(sheet, 5, 6), 5) - sheet, 0, 1) * 0.7)
    swirl_luma = base[:PANEL_HEIGHT].mean(axis=2) / 255.0
    lav = np.array([122.0, 122.0, 230.0])
    tint = lav[None, None, :] * (0.86 + 0.32 * swirl_luma[..., None])
    img = over(img, np.minimum(tint, 255), sheet)
    frame = sheet.copy()
    frame[y0 + 1:y1, x0 + 1:x1] = 0
    img = over(img, (200, 200, 255), frame * 0.9)
    ok = fitted_text_mask("OK", "script", w, h, OK_BOX, embolden=6)
    img = over(img, (0, 0, 40), np.clip(blur(shift(ok, 2, 2), 1.2) * 1.2, 0, 1) * (1 - ok) * 0.35)
    return over(img, (236, 236, 255), ok), img, ok


def make_ok_highlight(under_ok, ok_mask):
    """The panel's own pixels under imgOK, with the OK letters in yellow instead of pale: showing
    it changes nothing but the letters' colour."""
    x, y, w, h = OK_CONTROL
    img = over(under_ok, (255, 236, 40), ok_mask)
    return img[y:y + h, x:x + w]


# --- The field -----------------------------------------------------------------------------

def panel_masks():
    """The two status panels, exact to the pixel: their 45° inner edges are walls."""
    m = np.zeros((FIELD_H, FIELD_W), dtype=bool)
    for row in range(STATUS_TOP, FIELD_H):
        k = row - STATUS_TOP
        m[row, 0:LEFT_PANEL_TOP_RIGHT + k + 1] = True
        m[row, RIGHT_PANEL_TOP_LEFT - k:FIELD_W] = True
    return m


def make_field_background():
    h, w = FIELD_H, FIELD_W
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # Rays fanning down from a point just above the middle of the top edge.
    ox, oy = w / 2.0, -40.0
    ang = np.arctan2(xx - ox, yy - oy)
    dist = np.hypot(xx - ox, yy - oy)
    narrow = (0.5 + 0.5 * np.cos(ang * 26)) ** 3
    broad = (0.5 + 0.5 * np.cos(ang * 11 + 0.8)) ** 4
    rays = narrow * 0.7 + broad * 0.5
    rays *= np.exp(-np.abs(ang) * 0.9)
    spread = np.exp(-(dist / 760.0) ** 2)
    glow = np.exp(-(((xx - ox) / 260.0) ** 2 + ((yy - 20) / 240.0) ** 2))
    noise = value_noise(w, h, 40, seed=11)
    t = 0.2 + 0.36 * rays * spread + 0.24 * glow + 0.05 * noise
    t *= 1.0 - 0.25 * (yy / h)  # the lower field, where most of the play is, stays darker
    # Black in the two top corners.
    corner = np.clip(np.minimum(np.hypot(xx, yy), np.hypot(w - 1 - xx, yy)) / 260.0, 0, 1)
    t *= corner ** 0.9
    img = ramp(t, [(0.0, (0, 0, 0)), (0.2, (4, 8, 46)), (0.45, (12, 26, 100)),
                   (0.75, (30, 64, 170)), (1.0, (80, 132, 236))])
    panels = panel_masks()
    # A soft shadow the panels cast on the field, so they read as raised walls.
    pm = panels.astype(float)
    img = over(img, (0, 0, 8), np.clip(blur(pm, 5) * 1.6 - pm, 0, 1) * 0.55)
    img[panels] = PANEL_LAVENDER
    img = field_logo(img, panels)
    img = end_cross(img)
    return img


def field_logo(img, panels):
    """A faint embossed name on the right panel, below the voltage text and left of the cross."""
    h, w = img.shape[:2]
    mask = fitted_text_mask("Voltaris", "script", w, h, (628, 563, 752, 592))
    mask *= panels
    dark = np.clip(mask - shift(mask, -1, -1), 0, 1)
    light = np.clip(shift(mask, -1, -1) - mask, 0, 1)
    img = over(img, (134, 134, 190), mask * 0.55)
    img = over(img, (120, 120, 176), dark * 0.4)
    img = over(img, (196, 196, 236), light * 0.5)
    return img


def end_cross(img):
    x0, y0, x1, y1 = END_CROSS
    k = 4
    n_w, n_h = (x1 - x0 + 1) * k, (y1 - y0 + 1) * k
    im = Image.new("L", (n_w, n_h), 0)
    d = ImageDraw.Draw(im)
    inset = 2.2 * k
    d.line([(inset, inset), (n_w - inset, n_h - inset)], fill=255, width=int(3.6 * k))
    d.line([(n_w - inset, inset), (inset, n_h - inset)], fill=255, width=int(3.6 * k))
    a = downsample(np.asarray(im, dtype=float) / 255.0, k)
    sub = img[y0:y1 + 1, x0:x1 + 1]
    sub = over(sub, (120, 110, 160), np.clip(shift(a, 1, 1) - a, 0, 1) * 0.6)
    img[y0:y1 + 1, x0:x1 + 1] = over(sub, (208, 24, 24), a)
    return img


# --- Batteries -----------------------------------------------------------------------------
# Each battery is drawn lying horizontally at SS times its size, shaded like a lit cylinder or
# box, then turned and averaged down onto a black 50 × 50 square.

BAT = 50
LIGHT = np.array([-0.25, -0.75, 0.62])
LIGHT /= np.linalg.norm(LIGHT)


def cyl_shade(h):
    """Per-row (diffuse, specular) for a horizontal cylinder h samples thick."""
    v = (np.arange(h) + 0.5) / h * 2 - 1
    nz = np.sqrt(np.clip(1 - v * v, 0, 1))
    diffuse = np.clip(v * LIGHT[1] + nz * LIGHT[2], 0, 1)
    gloss = np.exp(-((v + 0.42) / 0.16) ** 2)
    return diffuse, gloss


def shade_cylinder(albedo, metal=False):
    h = albedo.shape[0]
    diffuse, gloss = cyl_shade(h)
    k = (0.22 + 0.95 * diffuse)[:, None, None]
    s = (gloss * (0.85 if metal else 0.45))[:, None, None]
    return albedo * k + 255 * s


def label_text(sheet, text, kind, height, centre, colour, rotate=0, max_size=None):
    """Prints text about height samples tall, centred at centre, onto an albedo sheet; a text
    turned by rotate degrees, or larger than max_size (w, h), is scaled down to fit."""
    f = font(kind, int(height * 1.38))
    l, t, r, b = f.getbbox(text, anchor="ls")
    im = Image.new("L", (r - l + 8, b - t + 8), 0)
    ImageDraw.Draw(im).text((4 - l, 4 - t), text, font=f, fill=255, anchor="ls")
    if rotate:
        im = im.rotate(rotate, expand=True, resample=Image.BICUBIC)
    im = im.crop(im.getbbox())
    if max_size:
        scale = min(1.0, max_size[0] / im.size[0], max_size[1] / im.size[1])
        if scale < 1.0:
            im = im.resize((max(1, int(im.size[0] * scale)), max(1, int(im.size[1] * scale))),
                           Image.LANCZOS)
    a = np.asarray(im, dtype=float) / 255.0
    cx, cy = centre
    y0, x0 = int(round(cy - a.shape[0] / 2)), int(round(cx - a.shape[1] / 2))
    region = sheet[y0:y0 + a.shape[0], x0:x0 + a.shape[1]]
    sheet[y0:y0 + a.shape[0], x0:x0 + a.shape[1]] = over(region, colour, a)


class Piece:
    """A drawn object: colour and coverage on a sheet of SS-scaled samples."""

    def __init__(self, w, h):
        self.rgb = np.zeros((h, w, 3))
        self.alpha = np.zeros((h, w))

    def put(self, x, y, rgb, alpha):
        h, w = alpha.shape
        reg = self.rgb[y:y + h, x:x + w]
        self.rgb[y:y + h, x:x + w] = over(reg, rgb, alpha)
        self.alpha[y:y + h, x:x + w] = np.maximum(self.alpha[y:y + h, x:x + w], alpha)


def rounded(w, h, radius):
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=255)
    return np.asarray(im, dtype=float) / 255.0


CELL_METAL = (176, 178, 184)


def cylinder_battery(length, thick, bands, label, text_colour, text_size=0.56, text_kind="narrow",
                     text_x=0.5, stripes=(), text_rotate=0, small=None):
    """A horizontal cell, positive end to the right, length × thick pixels.

    bands: [(fraction of the body's length, colour), ...] from the left end; label: the voltage
    as printed, about text_size of the thickness tall, its centre at text_x of the length;
    stripes: [(top fraction, height fraction, colour), ...] running the whole length."""
    L, T = length * SS, thick * SS
    nub_l = int(T * 0.14)
    piece = Piece(L, T)
    body_l = L - nub_l
    albedo = np.zeros((T, body_l, 3))
    x = 0
    for frac, colour in bands:
        w = int(round(frac * body_l))
        albedo[:, x:x + w] = colour
        x += w
    albedo[:, x:] = bands[-1][1]
    for (y_frac, h_frac, colour) in stripes:
        albedo[int(T * y_frac):int(T * (y_frac + h_frac)), :] = colour
    label_text(albedo, label, text_kind, T * text_size, (body_l * text_x, T * 0.52), text_colour,
               rotate=text_rotate, max_size=(body_l * 0.62, T * 0.86))
    if small:  # a second, smaller print: (text, x fraction, colour)
        label_text(albedo, small[0], "narrow", T * 0.3, (body_l * small[1], T * 0.52), small[2],
                   rotate=text_rotate, max_size=(body_l * 0.3, T * 0.5))
    # Metal rims at both ends, where the label's wrap stops.
    rim = int(T * 0.07)
    metal = np.array(CELL_METAL, dtype=float)
    albedo[:, :rim] = metal * 0.9
    albedo[:, body_l - rim:] = metal
    shaded = shade_cylinder(albedo)
    shaded[:, :rim] = shade_cylinder(albedo[:, :rim], metal=True)
    shaded[:, body_l - rim:] = shade_cylinder(albedo[:, body_l - rim:], metal=True)
    piece.put(0, 0, shaded, rounded(body_l, T, T // 7))
    # The positive terminal's button.
    nh = int(T * 0.42)
    nub_albedo = np.tile(metal, (nh, nub_l + rim, 1))
    piece.put(body_l - rim, (T - nh) // 2, shade_cylinder(nub_albedo, metal=True),
              rounded(nub_l + rim, nh, nh // 4))
    return piece


HEADROOM = 8  # room above a block battery for its terminals


def box_battery(width, height, depth, front, top_colour, label_draw, terminals):
    """A block battery seen a little from above: front face, top face, terminals."""
    W, H, D = width * SS, height * SS, depth * SS
    piece = Piece(W + D, H + D + HEADROOM * SS)
    base_y = HEADROOM * SS
    # Top face, a parallelogram leaning back to the right.
    top = Image.new("L", piece.alpha.shape[::-1], 0)
    ImageDraw.Draw(top).polygon([(0, base_y + D), (W, base_y + D), (W + D, base_y), (D, base_y)],
                                fill=255)
    top_a = np.asarray(top, dtype=float) / 255.0
    gy = np.linspace(1.15, 0.95, piece.alpha.shape[0])[:, None, None]
    piece.put(0, 0, np.asarray(top_colour, dtype=float) * gy * np.ones_like(piece.rgb), top_a)
    # Side face on the right.
    side = Image.new("L", piece.alpha.shape[::-1], 0)
    ImageDraw.Draw(side).polygon([(W, base_y + D), (W + D, base_y), (W + D, base_y + H),
                                  (W, base_y + H + D)], fill=255)
    side_a = np.asarray(side, dtype=float) / 255.0
    sheet = front.copy()
    label_draw(sheet)
    side_rgb = np.ones_like(piece.rgb) * sheet[:, -1:].mean(axis=(0, 1)) * 0.55
    piece.put(0, 0, side_rgb, side_a)
    # Front face with a gentle top-to-bottom fall-off and a bright upper edge.
    fall = np.linspace(1.08, 0.78, H)[:, None, None]
    face = sheet * fall
    face[:SS // 2 + 1] = np.minimum(face[:SS // 2 + 1] * 1.25 + 30, 255)
    piece.put(0, base_y + D, face, rounded(W, H, SS))
    for draw in terminals:
        draw(piece, base_y, D)
    return piece


def place(piece, angle=0.0, dy=0):
    """Turns a piece by angle degrees and averages it down onto the black square."""
    rgba = np.dstack([np.clip(piece.rgb, 0, 255), piece.alpha * 255])
    im = Image.fromarray(clamp8(rgba), "RGBA")
    if angle:
        im = im.rotate(angle, expand=True, resample=Image.BICUBIC)
    n = BAT * SS
    canvas = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    if im.size[0] > n or im.size[1] > n:
        sys.exit("battery drawing larger than its square: %r" % (im.size,))
    canvas.paste(im, ((n - im.size[0]) // 2, (n - im.size[1]) // 2 + dy * SS), im)
    a = np.asarray(canvas, dtype=float)
    rgb = a[..., :3] * (a[..., 3:] / 255.0)
    return downsample(rgb)


ORANGE, GREEN, DARK_GREEN = (236, 118, 22), (38, 150, 60), (18, 92, 40)
TEAL, YELLOW_GREEN = (18, 92, 98), (176, 210, 40)
MAGENTA, GOLD, WHITE = (206, 30, 150), (222, 170, 48), (236, 236, 230)


def battery_9v():
    W, H, D = 40, 22, 6
    front = np.zeros((H * SS, W * SS, 3))
    front[:, :] = WHITE
    front[:, int(W * SS * 0.5):] = GOLD
    front[int(H * SS * 0.78):, :] = (40, 36, 30)

    def draw(sheet):
        label_text(sheet, "9V", "bold", H * SS * 0.5, (W * SS * 0.26, H * SS * 0.4), (20, 20, 20),
                   max_size=(W * SS * 0.4, H * SS * 0.6))
        label_text(sheet, "ALKALINE", "narrow", H * SS * 0.16, (W * SS * 0.75, H * SS * 0.4),
                   (70, 40, 0), max_size=(W * SS * 0.44, H * SS * 0.3))

    def snaps(piece, base_y, D):
        # The round and the hexagonal snap on the top face.
        for cx, shape in ((W * SS * 0.3, "round"), (W * SS * 0.62, "hex")):
            r = 3.4 * SS
            cy = base_y + D * 0.5
            im = Image.new("L", piece.alpha.shape[::-1], 0)
            dd = ImageDraw.Draw(im)
            if shape == "round":
                dd.ellipse([cx - r, cy - r * 0.9 - 2 * SS, cx + r, cy + r * 0.5], fill=255)
            else:
                pts = [(cx + r * math.cos(a), cy - SS + r * 0.7 * math.sin(a))
                       for a in np.linspace(0, 2 * math.pi, 7)[:-1]]
                dd.polygon(pts, fill=255)
            a = np.asarray(im, dtype=float) / 255.0
            yy = np.mgrid[0:a.shape[0], 0:a.shape[1]][0]
            metal = ramp((yy - (cy - r * 1.4)) / (r * 2.2),
                         [(0.0, (250, 250, 250)), (0.5, (170, 172, 178)), (1.0, (110, 112, 120))])
            piece.put(0, 0, metal, a)

    return place(box_battery(W, H, D, front, (228, 226, 218), draw, [snaps]), dy=-3)


def battery_flat_45(body, band, band_y, text_colour, strips_colour=(214, 170, 70), angle=0):
    W, H, D = 30, 31, 7
    front = np.zeros((H * SS, W * SS, 3))
    front[:, :] = body
    y0, y1 = int(H * SS * band_y[0]), int(H * SS * band_y[1])
    front[y0:y1] = band

    def draw(sheet):
        label_text(sheet, "4,5V", "bold", H * SS * 0.2, (W * SS * 0.5, H * SS * 0.66), text_colour)

    def strips(piece, base_y, D):
        # Two brass strips rising from the top, the long one bent over.
        for x, h_up, bent in ((W * SS * 0.22, 7, True), (W * SS * 0.7, 5, False)):
            w = int(4.2 * SS)
            up = int(h_up * SS)
            y = int(base_y + D * 0.5 - up + 2 * SS)
            a = np.ones((up, w))
            xs = np.linspace(-1, 1, w)
            shade = (0.7 + 0.45 * (1 - xs ** 2))[None, :, None]
            rgb = np.asarray(strips_colour, dtype=float) * shade * np.ones((up, w, 1))
            piece.put(int(x), y, rgb, a)
            if bent:
                bw = int(7 * SS)
                bent_rgb = np.asarray(strips_colour, float) * 1.15 * np.ones((SS * 2, bw, 1))
                piece.put(int(x), y, bent_rgb, np.ones((SS * 2, bw)))

    return place(box_battery(W, H, D, front, tuple(min(255, c * 1.1) for c in body), draw,
                             [strips]), angle=angle, dy=-1)


def make_batteries():
    b = {}
    b[0] = battery_9v()
    b[1] = place(cylinder_battery(47, 11, [(0.5, GOLD), (0.5, (30, 30, 30))], "1,5V",
                                  text_colour=(30, 20, 0), text_x=0.28, text_size=0.62), angle=8)
    b[2] = battery_flat_45((228, 230, 236), GOLD, (0.12, 0.4), (30, 30, 30))
    b[3] = place(cylinder_battery(46, 17, [(0.22, ORANGE), (0.78, GREEN)], "1,2V",
                                  text_colour=(255, 255, 255), text_size=0.7, text_x=0.6))
    # Standing upright, seen from the side: drawn lying and turned, its print turned back.
    b[4] = place(cylinder_battery(44, 22, [(0.3, (250, 214, 30)), (0.7, GREEN)], "1,2V",
                                  text_colour=(255, 255, 255), text_kind="bold", text_size=0.9,
                                  text_x=0.62, text_rotate=-90,
                                  small=("NiMH", 0.16, (20, 70, 20))), angle=90)
    b[5] = place(cylinder_battery(46, 15, [(0.24, YELLOW_GREEN), (0.76, TEAL)], "1,2V",
                                  text_colour=(200, 230, 90), text_x=0.62), angle=-28)
    b[6] = place(cylinder_battery(46, 15, [(0.24, ORANGE), (0.76, GREEN)], "1,2V",
                                  text_colour=(255, 255, 255), text_x=0.62), angle=22)
    dark_magenta = (120, 10, 90)
    b[7] = place(cylinder_battery(46, 17, [(1.0, MAGENTA)], "1,2V", text_colour=(255, 255, 255),
                                  text_size=0.74, text_x=0.5,
                                  stripes=((0.0, 0.16, dark_magenta), (0.84, 0.16, dark_magenta))))
    b[8] = place(cylinder_battery(44, 15, [(0.26, ORANGE), (0.74, DARK_GREEN)], "1,2V",
                                  text_colour=(236, 236, 236), text_x=0.64), angle=-40)
    b[9] = place(cylinder_battery(46, 17, [(0.3, (246, 136, 20)), (0.7, MAGENTA)], "1,2V",
                                  text_colour=(255, 255, 255), text_size=0.72, text_x=0.64),
                 angle=-8)
    b[10] = place(cylinder_battery(46, 15, [(0.2, ORANGE), (0.8, (60, 170, 70))], "1,2V",
                                   text_colour=(20, 40, 20), text_x=0.6), angle=45)
    b[11] = place(cylinder_battery(46, 15, [(0.45, (240, 110, 20)), (0.55, WHITE)], "1,5V",
                                   text_colour=(20, 20, 20), text_x=0.72))
    b[12] = place(cylinder_battery(46, 15, [(0.22, YELLOW_GREEN), (0.78, (28, 128, 130))], "1,2V",
                                   text_colour=(230, 255, 160), text_x=0.62), angle=12)
    b[13] = place(cylinder_battery(48, 10, [(0.2, ORANGE), (0.8, GREEN)], "1,2V",
                                   text_colour=(255, 255, 255), text_size=0.66, text_x=0.6),
                  angle=-15)
    b[14] = b[6]  # the same picture as picBattery06, on purpose
    b[15] = place(cylinder_battery(40, 11, [(0.25, ORANGE), (0.75, GREEN)], "1,2V",
                                   text_colour=(255, 255, 255), text_size=0.64, text_x=0.6),
                  angle=20)
    b[16] = battery_flat_45((72, 88, 74), (246, 206, 30), (0.42, 0.56), (240, 230, 120),
                            strips_colour=(190, 170, 110))
    return b


# --- Main ----------------------------------------------------------------------------------

def main():
    check_fonts()
    save("picAppIcon", make_icon())
    base = swirl()
    save("picMenuBackground", make_menu_background(base))
    words = menu_word_masks()
    for i, entry in enumerate(MENU_ENTRIES):
        save(entry[4], make_highlight(i, words))
    panel, under_ok, ok_mask = make_page_panel(base)
    save("picPagePanel", panel)
    save("picOkHighlight", make_ok_highlight(under_ok, ok_mask))
    save("picFieldBackground", make_field_background())
    save("picHead", make_head())
    save("picSegment", make_segment())
    save("picZone", make_zone())
    save("picBurst", make_burst())
    for k, rgb in make_batteries().items():
        save("picBattery%02d" % k, rgb)


if __name__ == "__main__":
    main()
