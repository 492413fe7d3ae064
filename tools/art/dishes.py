"""The four dishes, drawn around (0, 0) about 300 px wide; place them with a transform."""
import math

from svgkit import circle, ellipse, path, rrect, line, group, f2, WHITE

PLATE = ("#FFFFFF", "#C9C2B8")
CRUST = ("#EDB04F", "#A8691F")
EGG = ("#FFD34D", "#C9961C")


def plate(rx=150, ry=52):
    return (ellipse(0, 10, rx, ry, "#000000", extra='opacity="0.12"') +
            ellipse(0, 0, rx, ry, PLATE[0], PLATE[1], 5) +
            ellipse(0, -4, rx * 0.7, ry * 0.62, "#F3EFE8", "#E2DBD0", 3))


def empanada(cx, cy, s, rot=0):
    r = 70 * s
    crimps = ""
    for k in range(9):
        a = math.pi + math.pi * k / 8
        crimps += circle(r * math.cos(a), r * 0.9 * math.sin(a), 11 * s, CRUST[0], CRUST[1], 4)
    body = (path(f"M{-r},0 A{r},{r * 0.9} 0 0 1 {r},0 Z", CRUST[0], CRUST[1], 5) + crimps +
            path(f"M{-r * 0.88},0 A{r * 0.88},{r * 0.8} 0 0 1 {r * 0.88},0 Z", CRUST[0]) +
            path(f"M{-r * 0.5},{-r * 0.42} Q0,{-r * 0.7} {r * 0.5},{-r * 0.42}", "none", WHITE, 7 * s,
                 'opacity="0.5"') +
            path(f"M{-r * 0.92},6 L{r * 0.92},6", "none", CRUST[1], 5) +
            circle(-r * 0.2, -r * 0.2, 4 * s, "#C27C2A") + circle(r * 0.25, -r * 0.3, 4 * s, "#C27C2A"))
    return group(body, f"translate({f2(cx)},{f2(cy)}) rotate({rot})")


def dish_empanadas():
    return (plate() + empanada(-55, -8, 0.95, -8) + empanada(55, -12, 0.95, 8) +
            empanada(0, 22, 1.05, 0))


def dish_honeychilli():
    pieces = ""
    spots = [(-70, -20, 20), (-30, -32, -15), (15, -28, 30), (60, -22, -10), (-50, 5, 40),
             (-5, 0, -25), (45, 4, 15), (85, -5, 35), (-90, -2, -30), (20, -45, 5)]
    for x, y, a in spots:
        pieces += group(rrect(-20, -14, 40, 28, 12, "#D9512B", "#8E2C12", 4) +
                        rrect(-12, -10, 18, 7, 3.5, WHITE, extra='opacity="0.45"'),
                        f"translate({x},{y}) rotate({a})")
    chilli = ""
    for x, y in ((-60, -38), (30, -12), (70, -40), (-20, -18)):
        chilli += circle(x, y, 9, "#5DB33F", "#356E22", 3) + circle(x, y, 3.5, "#D7F0A0")
    seeds = "".join(ellipse(x, y, 3.2, 1.8, "#FFF6DA") for x, y in
                    ((-40, -10), (5, -15), (55, -8), (-75, -25), (35, -35), (-10, -40), (75, -20)))
    bowl = (ellipse(0, 62, 120, 20, "#000000", extra='opacity="0.12"') +
            path("M-150,-20 Q-140,70 0,70 Q140,70 150,-20 Z", "#3DB8B2", "#24807B", 5) +
            path("M-120,20 Q-80,52 -20,56", "none", WHITE, 7, 'opacity="0.35"') +
            ellipse(0, -20, 150, 40, "#F2E3C6", "#24807B", 5) +
            ellipse(0, -22, 132, 30, "#E58A2E"))
    return bowl + pieces + chilli + seeds


def roll_slice(cx, cy, s):
    r = 36 * s
    spiral = (f"M0,0 a{6 * s},{6 * s} 0 1 1 {12 * s},0 a{12 * s},{12 * s} 0 1 1 {-24 * s},0 "
              f"a{20 * s},{20 * s} 0 1 1 {40 * s},0")
    return group(circle(0, 0, r, EGG[0], EGG[1], 5) +
                 path(spiral, "none", "#F5B52E", 4 * s) +
                 circle(-14 * s, 12 * s, 3 * s, "#5DB33F") + circle(16 * s, -8 * s, 3 * s, "#5DB33F") +
                 circle(8 * s, 20 * s, 2.5 * s, "#E9573F"),
                 f"translate({f2(cx)},{f2(cy)})")


def dish_eggroll():
    roll = group(rrect(-110, -40, 150, 62, 30, EGG[0], EGG[1], 5) +
                 rrect(-96, -32, 110, 14, 7, WHITE, extra='opacity="0.45"') +
                 line(-60, -38, -60, 20, EGG[1], 3) + line(-15, -38, -15, 20, EGG[1], 3),
                 "translate(-20,-6)")
    return (plate() + roll + roll_slice(70, -10, 0.95) + roll_slice(100, 18, 0.85) +
            path("M-120,20 q20,-14 40,0", "none", "#5DB33F", 6))


def dish_meat():
    loaf = (path("M-110,20 V-20 Q-110,-60 -60,-62 H60 Q110,-60 110,-20 V20 Z", "#9A5630", "#5E2F15", 5) +
            path("M-100,-30 Q-100,-58 -60,-58 H60 Q100,-58 100,-30 Q60,-18 0,-30 Q-60,-18 -100,-30 Z",
                 "#D8452E") +
            path("M-80,-48 Q-40,-56 0,-50", "none", WHITE, 6, 'opacity="0.45"') +
            line(40, -56, 40, 20, "#5E2F15", 4) + line(75, -48, 75, 20, "#5E2F15", 4))
    dots = "".join(circle(x, y, 4, "#6A3518") for x, y in ((-60, 0), (-20, 6), (15, -6), (55, 4)))
    herb = (path("M100,-60 q10,-20 30,-22", "none", "#3E8A2B", 4) +
            ellipse(118, -76, 12, 6, "#6CC04A", "#3E8A2B", 3, 'transform="rotate(-30 118 -76)"') +
            ellipse(104, -66, 10, 5, "#6CC04A", "#3E8A2B", 3, 'transform="rotate(40 104 -66)"'))
    return plate(165, 52) + group(loaf + dots + herb, "translate(0,-4)")


DISHES = {"empanadas": dish_empanadas, "honeychilli": dish_honeychilli,
          "eggroll": dish_eggroll, "meat": dish_meat}
