// The charts of korvel's HTML pages, drawn with uPlot from the data inlined in the page
// (<script id="korvel-dados" type="application/json">). Each chart takes its place in the
// <div class="grafico" id="grafico-ID"> of the page; the mouse wheel zooms the time axis around the
// pointer, a drag selects a stretch to zoom into, a drag with Shift (or the middle button) pans, a
// double click shows everything again, and the buttons above each chart do the same. The series
// of a chart are switched off and on by a click on their names in the legend.
(function () {
  "use strict";

  var CORES = ["#1f5fbf", "#d0402b", "#2a9d3f", "#8e44ad", "#e08a00", "#16a0a0", "#b8336a",
    "#5d6d7e", "#7a5c2e", "#3c8dbc", "#c0392b", "#27ae60"];
  var FAIXA = "rgba(31, 95, 191, 0.08)";
  var MARCA = "#555";

  function cor(k) { return CORES[k % CORES.length]; }

  // Where the x values of a chart begin and end.
  function extensao(g) {
    var lo = Infinity, hi = -Infinity;
    var listas = g.modo === 2 ? g.series.map(function (s) { return s.x; }) : [g.x];
    listas.forEach(function (xs) {
      for (var i = 0; i < xs.length; i++) {
        if (xs[i] < lo) lo = xs[i];
        if (xs[i] > hi) hi = xs[i];
      }
    });
    if (!(lo < hi)) { lo = isFinite(lo) ? lo - 1 : 0; hi = lo + 2; }
    return [lo, hi];
  }

  // The time axis shows [lo, hi], kept inside the data and at least a millionth of it wide.
  // g.vista holds what was asked last (uPlot applies it a moment later), so that quick turns of
  // the wheel build on one another.
  function mostrar(u, g, lo, hi) {
    var ext = g.extensao, total = ext[1] - ext[0];
    var largura = Math.min(Math.max(hi - lo, total * 1e-6), total);
    if (lo < ext[0]) lo = ext[0];
    if (lo + largura > ext[1]) lo = ext[1] - largura;
    g.vista = [lo, lo + largura];
    u.setScale("x", { min: lo, max: lo + largura });
  }

  function ampliar(u, g, fator, centro) {
    var a = g.vista[0], b = g.vista[1];
    if (centro === undefined || !isFinite(centro)) centro = (a + b) / 2;
    mostrar(u, g, centro - (centro - a) * fator, centro - (centro - a) * fator + (b - a) * fator);
  }

  function deslocar(u, g, fracao) {
    var a = g.vista[0], b = g.vista[1], d = (b - a) * fracao;
    mostrar(u, g, a + d, b + d);
  }

  // Wheel zoom and drag pan on the plotting area.
  function interacao(g) {
    return {
      hooks: {
        // A stretch selected by a drag is what the axis shows now.
        setScale: function (u, key) {
          if (key === "x" && u.scales.x.min != null) g.vista = [u.scales.x.min, u.scales.x.max];
        },
        // A curve switched off or on leaves the time axis where it was (charts of curves on
        // their own times would otherwise lose it).
        setSeries: function (u) {
          mostrar(u, g, g.vista[0], g.vista[1]);
        },
        ready: function (u) {
          var over = u.over;
          over.addEventListener("wheel", function (e) {
            e.preventDefault();
            var r = over.getBoundingClientRect();
            ampliar(u, g, e.deltaY < 0 ? 0.8 : 1.25, u.posToVal(e.clientX - r.left, "x"));
          }, { passive: false });
          // Captured on the root, before uPlot's own drag selection sees the button.
          u.root.addEventListener("mousedown", function (e) {
            if (!(e.shiftKey || e.button === 1) || !over.contains(e.target)) return;
            e.preventDefault();
            e.stopPropagation();
            var x0 = e.clientX, a = g.vista[0], b = g.vista[1];
            var w = over.getBoundingClientRect().width;
            function mover(m) {
              var d = (x0 - m.clientX) / w * (b - a);
              mostrar(u, g, a + d, b + d);
            }
            function soltar() {
              document.removeEventListener("mousemove", mover);
              document.removeEventListener("mouseup", soltar);
            }
            document.addEventListener("mousemove", mover);
            document.addEventListener("mouseup", soltar);
          }, true);
        }
      }
    };
  }

  // The marks of a chart: shaded stretches of time, dashed levels, labelled points.
  function marcas(m) {
    return {
      hooks: {
        draw: function (u) {
          var ctx = u.ctx, bb = u.bbox, px = devicePixelRatio || 1;
          ctx.save();
          ctx.beginPath();
          ctx.rect(bb.left, bb.top, bb.width, bb.height);
          ctx.clip();
          (m.faixas || []).forEach(function (f) {
            var a = u.valToPos(f.de, "x", true), b = u.valToPos(f.ate, "x", true);
            ctx.fillStyle = FAIXA;
            ctx.fillRect(Math.min(a, b), bb.top, Math.abs(b - a), bb.height);
          });
          ctx.strokeStyle = MARCA;
          ctx.fillStyle = MARCA;
          ctx.lineWidth = px;
          ctx.font = Math.round(11 * px) + "px sans-serif";
          ctx.setLineDash([4 * px, 4 * px]);
          // Every label's box, so that no label is drawn over another: one that would be is
          // moved up a line at a time.
          var caixas = [], alto = 13 * px;
          function livre(x, y, w) {
            return caixas.every(function (c) {
              return x + w <= c.x || c.x + c.w <= x || y <= c.y - alto || c.y <= y - alto;
            });
          }
          function rotular(texto, x, y, direita) {
            var w = ctx.measureText(texto).width, x0 = direita ? x - w : x;
            for (var k = 0; k < 6 && !livre(x0, y, w); ++k) y -= alto;
            caixas.push({ x: x0, y: y, w: w });
            ctx.textAlign = "left";
            ctx.fillText(texto, x0, y);
          }
          (m.niveis || []).forEach(function (n) {
            var y = u.valToPos(n.y, "y", true);
            ctx.beginPath();
            ctx.moveTo(bb.left, y);
            ctx.lineTo(bb.left + bb.width, y);
            ctx.stroke();
            rotular(n.nome, bb.left + bb.width - 4 * px, y - 3 * px, true);
          });
          ctx.setLineDash([]);
          (m.pontos || []).forEach(function (p) {
            var x = u.valToPos(p.x, "x", true), y = u.valToPos(p.y, "y", true);
            ctx.beginPath();
            ctx.arc(x, y, 4 * px, 0, 2 * Math.PI);
            ctx.fill();
          });
          (m.pontos || []).forEach(function (p) {
            var x = u.valToPos(p.x, "x", true), y = u.valToPos(p.y, "y", true);
            rotular(p.nome, x + 5 * px, y - 5 * px, false);
          });
          u.korvel_rotulos = caixas.map(function (c) {
            return { x: c.x, y: c.y - alto, w: c.w, h: alto };
          });
          ctx.restore();
        }
      }
    };
  }

  function botoes(el, u, g) {
    var acoes = [
      ["ampliar", "Ampliar", function () { ampliar(u, g, 0.5); }],
      ["reduzir", "Reduzir", function () { ampliar(u, g, 2); }],
      ["esquerda", "\u2190", function () { deslocar(u, g, -0.25); }],
      ["direita", "\u2192", function () { deslocar(u, g, 0.25); }],
      ["tudo", "Ver tudo", function () { mostrar(u, g, g.extensao[0], g.extensao[1]); }]
    ];
    var barra = el.querySelector(".botoes");
    acoes.forEach(function (a) {
      var b = document.createElement("button");
      b.type = "button";
      b.setAttribute("data-acao", a[0]);
      b.textContent = a[1];
      b.addEventListener("click", a[2]);
      barra.appendChild(b);
    });
  }

  // The numbers of an axis as the page writes its figures: a point before the decimals and no
  // thousands separator (7000, 0.25), whatever the browser's language, with the decimals the
  // step between the marks needs.
  function marcas_do_eixo(u, valores, eixo, espaco, passo) {
    var casas = 0;
    while (casas < 12 && Math.abs(Math.round(passo * Math.pow(10, casas)) -
                                  passo * Math.pow(10, casas)) > 1e-6) ++casas;
    return valores.map(function (v) {
      if (v == null) return "";
      var texto = v.toFixed(casas);
      return /^-0(\.0*)?$/.test(texto) ? texto.slice(1) : texto;
    });
  }

  function desenhar(g, el) {
    var area = el.querySelector(".area");
    g.extensao = extensao(g);
    g.vista = g.extensao.slice();
    var series = [{ label: g.eixo_x }];
    var dados = g.modo === 2 ? [null] : [g.x];
    g.series.forEach(function (s, k) {
      series.push({
        label: s.nome,
        stroke: cor(s.cor === undefined ? k : s.cor),
        width: 1.5,
        dash: s.tracejada ? [6, 4] : undefined,
        spanGaps: false,
        points: { show: false }
      });
      dados.push(g.modo === 2 ? [s.x, s.y] : s.y);
    });
    var opcoes = {
      width: Math.max(320, area.clientWidth),
      height: 380,
      mode: g.modo === 2 ? 2 : 1,
      scales: { x: { time: false, auto: false, min: g.extensao[0], max: g.extensao[1] } },
      axes: [{ label: g.eixo_x, values: marcas_do_eixo },
             { label: g.eixo_y, size: 70, values: marcas_do_eixo }],
      series: series,
      cursor: { drag: { x: true, y: false } },
      legend: { live: g.modo !== 2 },
      plugins: [interacao(g), marcas(g.marcas || {})]
    };
    var u = new uPlot(opcoes, dados, area);
    // A double click shows the whole curve again.
    u.over.addEventListener("dblclick", function () {
      mostrar(u, g, g.extensao[0], g.extensao[1]);
    });
    botoes(el, u, g);
    return u;
  }

  var dados = JSON.parse(document.getElementById("korvel-dados").textContent);
  var graficos = [];
  dados.graficos.forEach(function (g) {
    var el = document.getElementById("grafico-" + g.id);
    graficos.push({ el: el, u: desenhar(g, el) });
  });
  window.addEventListener("resize", function () {
    graficos.forEach(function (c) {
      var w = Math.max(320, c.el.querySelector(".area").clientWidth);
      c.u.setSize({ width: w, height: 380 });
    });
  });
  window.korvel = { graficos: graficos.map(function (c) { return c.u; }), pronto: true };
})();
