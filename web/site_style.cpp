/*
 * Keeps the site's whole stylesheet in the program as one string constant, which writeMarketSite
 * writes out beside the pages on each run.
 */
#include "web/site_style.h"

// The pointer is to static storage, so the caller must not free it.
const char* siteStylesheet() {
  // The literal ends only at the closing mark with css in it, so the parentheses and quotes of the
  // rules need no escapes. Columns are picked by position: a new one put before the second shifts
  // the left alignment. The max-width block must stay last, as it overrides earlier rules of equal
  // weight. There each quotes row becomes a grid of 1 + 4 + 1 = 6 tracks, with the second cell on
  // a full line above; a seventh remaining cell would wrap.
  return R"css(html{font-family:system-ui,sans-serif;line-height:1.4;color:#1a1a1a;background:#fdfdfb}
body{margin:0 auto;max-width:60rem;padding:0 .75rem}
header{display:flex;flex-wrap:wrap;align-items:baseline;gap:0 1.5rem;border-bottom:3px solid #1d4e6e}
.brand{font-weight:bold;margin:.6rem 0}
nav a{margin-right:.9rem}
a{color:#1d4e6e}
h1{font-size:1.45rem;margin:1rem 0 .5rem;overflow-wrap:anywhere}
h2{font-size:1.15rem;margin:1.4rem 0 .4rem}
footer{margin:2rem 0 1rem;font-size:.85rem;color:#555}
dl.quote{display:flex;flex-wrap:wrap;gap:.4rem 1.5rem;margin:.5rem 0}
dl.quote dt{font-size:.8rem;color:#555}
dl.quote dd{margin:0;font-weight:bold;font-variant-numeric:tabular-nums}
.wide{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
caption{text-align:left;color:#555;font-size:.85rem;padding:.3rem 0}
th,td{padding:.2rem .45rem;border-bottom:1px solid #dcdcd6;text-align:right;white-space:nowrap}
th{background:#eef2f4}
.quotes td:nth-child(2),.quotes th:nth-child(2),.ranking td:nth-child(2),.ranking th:nth-child(2),
.quotes td:first-child,.quotes th:first-child,.history td:first-child,.history th:first-child{text-align:left}
.quotes td:nth-child(2),.ranking td:nth-child(2){white-space:normal;overflow-wrap:anywhere}
figure{margin:.5rem 0}
figcaption{font-size:.85rem;color:#555}
svg.chart{display:block;width:100%;max-width:40rem;height:auto}
svg.chart rect{fill:#fff;stroke:#b8c4cc}
svg.chart polyline{fill:none;stroke:#1d4e6e;stroke-width:2.5;stroke-linejoin:round}
svg.chart text{font-size:15px;fill:#444}
.pages p{margin:.4rem 0;overflow-wrap:anywhere}
ul.news{padding-left:1.2rem}
dd,li,figcaption{overflow-wrap:anywhere}
@media (max-width:32rem){body{font-size:.9rem;padding:0 .4rem}th,td{padding:.15rem .25rem}
.quotes,.quotes caption,.quotes thead,.quotes tbody{display:block}
.quotes{font-size:.8rem}
.quotes tr{display:grid;grid-template-columns:4.3em repeat(4,minmax(max-content,1fr)) minmax(max-content,3.6em)}
.quotes td:nth-child(2),.quotes th:nth-child(2){grid-column:1/-1;order:-1;border-bottom:0;padding-bottom:0}}

)css";
}
